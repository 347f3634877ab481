#include "platform/sdl/gl/font_cache.h"

#include <fstream>
#include <iterator>

#include "platform/sdl/gl/texture_cache.h"

namespace eng {
namespace {
constexpr const char* kDefaultFont = "DejaVuSans-Bold.ttf";
}

const std::vector<unsigned char>& GlFontCache::data(const std::string& file) {
  for (const auto& [name, bytes] : files_)
    if (name == file) return bytes;
  std::ifstream in(dir_ + "/" + file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty() && log_) log_("renderer: cannot read font " + dir_ + "/" + file);
  files_.emplace_back(file, std::move(bytes));
  return files_.back().second;
}

const GlFont* GlFontCache::get(const std::string& file, int pixelSize) {
  for (const Sized& s : sized_)
    if (s.size == pixelSize && s.file == file) return s.use;
  auto font = std::make_unique<GlFont>();
  if (font->face.bake(data(file), static_cast<float>(pixelSize))) {
    // Text is drawn at the size it was baked for, so one level is all it needs.
    font->texture = uploadTexture(font->face.atlas().data(), font->face.atlasWidth(),
                                  font->face.atlasHeight(), true, false);
    font->face.releaseAtlas();
  } else {
    font.reset();
  }
  const GlFont* use = font.get();
  // An unusable file falls back to the default face at the same size.
  if (!use && file != kDefaultFont) use = get(kDefaultFont, pixelSize);
  sized_.push_back({file, pixelSize, std::move(font), use});
  return use;
}

GlFontCache::~GlFontCache() {
  for (Sized& s : sized_)
    if (s.font) gl.DeleteTextures(1, &s.font->texture);
}

}  // namespace eng

