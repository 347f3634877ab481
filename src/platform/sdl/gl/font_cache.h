#pragma once
// Fonts by file name (in the font folder) and pixel size, each made on first use; their
// glyphs are rasterised as text first shows them and reach the GPU with upload().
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
  int uploadedSide = 0;  // of the atlas as the texture holds it
};

class GlFontCache {
 public:
  GlFontCache(std::string dir, LogSink log) : dir_(std::move(dir)), log_(std::move(log)) {}
  ~GlFontCache();
  GlFontCache(const GlFontCache&) = delete;
  GlFontCache& operator=(const GlFontCache&) = delete;

  // Null if neither the file nor the default font can be read (logged once).
  GlFont* get(const std::string& file, int pixelSize);
  // Stores the glyphs rasterised since the last upload in the fonts' textures.
  void upload();
  // Grows with every atlas that grew: quads laid out before then are stale.
  int layouts() const;

 private:
  struct Sized {
    std::string file;
    int size;
    std::unique_ptr<GlFont> font;  // null: this file cannot be used
    GlFont* use;                   // this font, or the default one standing in
  };
  std::shared_ptr<const std::vector<unsigned char>> data(const std::string& file);

  std::string dir_;
  LogSink log_;
  std::vector<std::pair<std::string, std::shared_ptr<const std::vector<unsigned char>>>> files_;
  std::vector<Sized> sized_;
};

}  // namespace eng
