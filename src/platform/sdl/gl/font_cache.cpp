/*
 * Bakes font files into atlas textures by file and pixel size, and remembers each result, failures
 * included. get finds or makes a font from the bytes data supplies, which all sizes of a file
 * share, and upload sends changed atlas rows to the textures. It needs the GL context current
 * throughout, the destructor included.
 */
#include "platform/sdl/gl/font_cache.h"

#include <string>
#include <iterator>

#include "platform/core/data_file.h"
#include "platform/sdl/gl/texture_cache.h"

namespace eng {
namespace {
constexpr const char* kDefaultFont = "DejaVuSans-Bold.ttf";
}

std::shared_ptr<const std::vector<unsigned char>> GlFontCache::data(const std::string& file) {
  for (const auto& [name, bytes] : files_)
    if (name == file) return bytes;
  std::string text, problem;
  try {
    text = readDataFile(dir_ + "/" + file);
    if (text.empty()) problem = dir_ + "/" + file + ": is empty";
  } catch (const DataError& e) {
    problem = e.what();
  }
  auto bytes = std::make_shared<const std::vector<unsigned char>>(text.begin(), text.end());
  if (!problem.empty() && log_) log_("renderer: cannot read font " + problem);
  // A failed read is kept as empty bytes, so the file is neither read nor logged again.
  files_.emplace_back(file, bytes);
  return bytes;
}

GlFont* GlFontCache::get(const std::string& file, int pixelSize) {
  for (const Sized& s : sized_)
    if (s.size == pixelSize && s.file == file) return s.use;
  auto font = std::make_unique<GlFont>();
  if (font->face.bake(data(file), static_cast<float>(pixelSize))) {
    // Text is drawn at the size it was made for, so one level is all it needs.
    font->texture = uploadTexture(font->face.atlas().data(), font->face.atlasWidth(),
                                  font->face.atlasHeight(), true, false);
    font->uploadedSide = font->face.atlasWidth();
  } else {
    font.reset();
  }
  GlFont* use = font.get();
  // An unusable file falls back to the default face at the same size.
  if (!use && file != kDefaultFont) use = get(kDefaultFont, pixelSize);
  // `use` stays valid as sized_ grows, because the font lives behind a unique_ptr.
  sized_.push_back({file, pixelSize, std::move(font), use});
  return use;
}

void GlFontCache::upload() {
  for (Sized& s : sized_) {
    if (!s.font) continue;
    GlFont& f = *s.font;
    const auto [first, end] = f.face.takeChangedRows();
    if (first >= end) continue;
    const int side = f.face.atlasWidth();
    const unsigned char* atlas = f.face.atlas().data();
    gl.BindTexture(GL_TEXTURE_2D, f.texture);
    // Rows are packed one byte a pixel, while GL assumes 4-byte row alignment by default.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A grown atlas needs new storage and goes up whole. Otherwise only the changed rows do: 40 to
    // 56 of a 512 side are 16 rows from byte 20480.
    if (side != f.uploadedSide) {
      gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, atlas);
      f.uploadedSide = side;
    } else {
      gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, side, end - first, GL_RED, GL_UNSIGNED_BYTE,
                       atlas + static_cast<std::size_t>(first) * static_cast<std::size_t>(side));
    }
  }
}

int GlFontCache::layouts() const {
  int n = 0;
  for (const Sized& s : sized_)
    if (s.font) n += s.font->face.layouts();
  return n;
}

GlFontCache::~GlFontCache() {
  for (Sized& s : sized_)
    if (s.font) gl.DeleteTextures(1, &s.font->texture);
}

}  // namespace eng

