#pragma once
// Textures by resource name, read from <dir>/NAME.png on first use and kept. A missing
// file gives a magenta stand-in and one log line, so the fault shows on screen.
#include <string>
#include <unordered_map>

#include "platform/sdl/gl_api.h"
#include "platform/sdl/log_sink.h"

namespace eng {

struct GlTexture {
  GLuint id = 0;
  int width = 0, height = 0;
  bool translucent = false;  // some pixel is not fully opaque: draw it blended
};

// Uploads tightly packed rows (bottom row first) and builds the mipmaps.
GLuint uploadTexture(const unsigned char* pixels, int width, int height, bool singleChannel);

class GlTextureCache {
 public:
  GlTextureCache(std::string dir, LogSink log);
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  const GlTexture& get(const std::string& name);
  // Plain white, for draws without a texture.
  const GlTexture& white() const { return white_; }

 private:
  std::string dir_;
  LogSink log_;
  GlTexture white_, missing_;
  std::unordered_map<std::string, GlTexture> textures_;
};

}  // namespace eng
