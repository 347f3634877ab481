/*
 * Turns PNG files into GL textures: a miss in get() decodes the file, flips its rows, checks its
 * alpha, uploads it and stores the entry. Construction, loading and destruction all call GL, so
 * each needs the context current.
 */
#include "platform/sdl/gl_texture_cache.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace eng {

GLuint uploadTexture(const unsigned char* pixels, int width, int height, bool singleChannel) {
  GLuint id = 0;
  gl.GenTextures(1, &id);
  gl.BindTexture(GL_TEXTURE_2D, id);
  // Rows have no padding. With GL's default alignment of 4, a single-channel row 5 pixels wide
  // would be read as 8 bytes.
  gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl.TexImage2D(GL_TEXTURE_2D, 0, singleChannel ? GL_R8 : GL_RGBA8, width, height, 0,
                singleChannel ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // GL's default minifying filter samples mipmaps, and a texture lacking them would then be
  // incomplete.
  gl.GenerateMipmap(GL_TEXTURE_2D);
  return id;
}

GlTextureCache::GlTextureCache(std::string dir, LogSink log) : dir_(std::move(dir)), log_(std::move(log)) {
  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = {uploadTexture(white, 1, 1, false), 1, 1, false};
  const unsigned char magenta[16] = {255, 0, 255, 255, 255, 0, 255, 255,
                                     255, 0, 255, 255, 255, 0, 255, 255};
  missing_ = {uploadTexture(magenta, 2, 2, false), 2, 2, false};
}

GlTextureCache::~GlTextureCache() {
  for (auto& [name, t] : textures_)
    if (t.id != missing_.id) gl.DeleteTextures(1, &t.id);
  gl.DeleteTextures(1, &white_.id);
  gl.DeleteTextures(1, &missing_.id);
}

const GlTexture& GlTextureCache::get(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  const std::string path = dir_ + "/" + name + ".png";
  int w = 0, h = 0, channels = 0;
  // The final 4 forces RGBA output whatever the file holds; channels receives the file's own
  // count.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) {
    if (log_) log_("renderer: cannot read texture " + path + " (" + stbi_failure_reason() + ")");
    return textures_.emplace(name, missing_).first->second;
  }
  // Files list the top row first; GL's texture origin is the bottom-left.
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  std::vector<unsigned char> flipped(row * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y)
    std::memcpy(&flipped[row * static_cast<std::size_t>(h - 1 - y)], pixels + row * static_cast<std::size_t>(y), row);
  stbi_image_free(pixels);
  bool translucent = false;
  // Starts at the first alpha byte and stops at the first one below 250; values from 250 to 255
  // count as opaque.
  for (std::size_t i = 3; i < flipped.size() && !translucent; i += 4) translucent = flipped[i] < 250;
  GlTexture t{uploadTexture(flipped.data(), w, h, false), w, h, translucent};
  return textures_.emplace(name, t).first->second;
}

}  // namespace eng
