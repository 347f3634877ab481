#pragma once
// Fonts by file name (in the font folder) and pixel size, each baked once on first use.
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/gl/font_face.h"
#include "platform/sdl/gl/api.h"
#include "platform/sdl/log_sink.h"

namespace eng {

struct GlFont {
  FontFace face;
  GLuint texture = 0;
};

class GlFontCache {
 public:
  GlFontCache(std::string dir, LogSink log) : dir_(std::move(dir)), log_(std::move(log)) {}
  ~GlFontCache();
  GlFontCache(const GlFontCache&) = delete;
  GlFontCache& operator=(const GlFontCache&) = delete;

  // Null if neither the file nor the default font can be read (logged once).
  const GlFont* get(const std::string& file, int pixelSize);

 private:
  struct Sized {
    std::string file;
    int size;
    std::unique_ptr<GlFont> font;  // null: this file cannot be used
    const GlFont* use;             // this font, or the default one standing in
  };
  const std::vector<unsigned char>& data(const std::string& file);

  std::string dir_;
  LogSink log_;
  std::vector<std::pair<std::string, std::vector<unsigned char>>> files_;
  std::vector<Sized> sized_;
};

}  // namespace eng
