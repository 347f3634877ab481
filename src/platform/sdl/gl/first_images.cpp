/*
 * Keeps a text list of image names, one "gui name" or "world name" pair a line, and reads it back,
 * passing over entries it does not accept.
 */
#include "platform/sdl/gl/first_images.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/output_file.h"

namespace eng {
namespace {

// With no dot or slash allowed, a name cannot lead to another folder.
bool plainName(const std::string& name) {
  return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

constexpr std::size_t kMostImages = 64;  // a first frame shows a dozen

}  // namespace

FirstImages readFirstImages(const std::string& path) {
  FirstImages out;
  std::ifstream in(path);
  std::string kind, name;
  // The limit counts both lists together; rejected names and unknown kinds do not use it up.
  while (in >> kind >> name && out.gui.size() + out.world.size() < kMostImages) {
    if (!plainName(name)) continue;
    if (kind == "gui") out.gui.push_back(name);
    else if (kind == "world") out.world.push_back(name);
  }
  return out;
}

std::string keepFirstImages(const std::string& path, const FirstImages& images) {
  std::ostringstream text;
  for (const std::string& n : images.gui) text << "gui " << n << '\n';
  for (const std::string& n : images.world) text << "world " << n << '\n';
  return writeFileWhole(path, text.str());
}

}  // namespace eng
