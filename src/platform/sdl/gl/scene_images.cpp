/*
 * Walks the JSON files directly inside each given folder and returns the texture names found on
 * mesh components, in order of first appearance. sceneMeshImages parses the files one by one, and
 * collect searches each parsed tree, adding to one shared list, so a name used by several files or
 * folders appears once.
 */
#include "platform/sdl/gl/scene_images.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"

namespace eng {
namespace {

void collect(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_object()) {
    const auto type = j.find("type"), texture = j.find("texture");
    if (type != j.end() && *type == "MeshRenderer" && texture != j.end() && texture->is_string()) {
      const std::string name = texture->get<std::string>();
      if (!name.empty() && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
  }
  // The search also goes on below an object that matched, so nested components are found at any
  // depth.
  if (j.is_structured())
    for (const auto& child : j) collect(child, out);
}

}  // namespace

std::vector<std::string> sceneMeshImages(const std::vector<std::string>& folders) {
  std::vector<std::string> out;
  for (const std::string& folder : folders) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
      if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting gives the same list on each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      // A file that cannot be read or parsed is the scene loader's to report; it names
      // nothing here.
      std::string text;
      try {
        text = readDataFile(f.string());
      } catch (const DataError&) {
        continue;
      }
      // With exceptions off, malformed text yields a discarded value.
      const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
      if (!j.is_discarded()) collect(j, out);
    }
  }
  return out;
}

}  // namespace eng
