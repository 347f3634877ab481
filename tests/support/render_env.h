#pragma once
// Shared by the windowed-backend tests: no display, no sound card, a scratch folder.
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/gui/draw.h"

namespace bbtest {

inline void headlessEnvironment() {
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A folder of its own for this test process, emptied on creation.
inline std::filesystem::path scratchDir(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("bb_render_" + name + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A w x h PNG of one colour.
inline void writeSolidPng(const std::filesystem::path& path, int w, int h, unsigned char r,
                          unsigned char g, unsigned char b, unsigned char a = 255) {
  std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4));
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = a;
  }
  stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4);
}

// A GUI command that shows the texture `name` over `r`.
inline eng::gui::DrawCmd guiImage(const std::string& name, eng::Rect r) {
  eng::gui::DrawCmd c;
  c.kind = eng::gui::DrawKind::Texture;
  c.texture = eng::Texture(name, 1, 1);
  c.screenRect = r;
  return c;
}

}  // namespace bbtest
