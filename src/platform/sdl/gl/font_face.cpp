#include "platform/sdl/gl/font_face.h"

#include <cmath>

namespace eng {

bool FontFace::bake(const std::vector<unsigned char>& ttf, float size) {
  stbtt_fontinfo info;
  if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)))
    return false;
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, size);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = std::round(static_cast<float>(ascent) * scale);
  lineHeight_ = std::round(static_cast<float>(ascent - descent + gap) * scale);

  // Start near the side that the glyphs need (about half an em square each, packed) and
  // grow until every glyph fits: each try rasterises the whole range again.
  int side = 128;
  while (side < 4096 && static_cast<float>(side) * static_cast<float>(side) < kCount * size * size * 0.5f) side *= 2;
  for (; side <= 4096; side *= 2) {
    width_ = height_ = side;
    atlas_.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, atlas_.data(), side, side, 0, 1, nullptr)) return false;
    const int ok = stbtt_PackFontRange(&pack, ttf.data(), 0, STBTT_POINT_SIZE(size), kFirst, kCount, chars_);
    stbtt_PackEnd(&pack);
    if (ok) return true;
  }
  return false;
}

const stbtt_packedchar& FontFace::glyph(std::uint32_t cp) const {
  if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
  return chars_[cp - kFirst];
}

float FontFace::advance(std::uint32_t cp) const { return glyph(cp).xadvance; }

GlyphQuad FontFace::quad(std::uint32_t cp, float& x, float baseline) const {
  const stbtt_packedchar& g = glyph(cp);
  const float left = std::round(x);
  const float iw = 1.f / static_cast<float>(width_), ih = 1.f / static_cast<float>(height_);
  GlyphQuad q{left + g.xoff, baseline + g.yoff, left + g.xoff2, baseline + g.yoff2,
              g.x0 * iw, g.y0 * ih, g.x1 * iw, g.y1 * ih};
  x += g.xadvance;
  return q;
}

void FontFace::layout(std::string_view text, float maxWidth, bool wrap,
                      std::vector<TextLine>& lines) const {
  lines.clear();
  std::size_t start = 0, space = std::string_view::npos;
  float width = 0, widthBeforeSpace = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const std::uint32_t cp = nextCodepoint(text, i);
    if (cp == '\n') {
      lines.push_back({start, at, width});
      start = i;
      width = 0;
      space = std::string_view::npos;
      continue;
    }
    const float adv = advance(cp);
    if (wrap && cp != ' ' && width + adv > maxWidth && space != std::string_view::npos) {
      lines.push_back({start, space, widthBeforeSpace});
      width -= widthBeforeSpace + advance(' ');
      start = space + 1;
      space = std::string_view::npos;
    }
    if (cp == ' ') {
      space = at;
      widthBeforeSpace = width;
    }
    width += adv;
  }
  lines.push_back({start, text.size(), width});
}

std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
  if (extra < 0) return '?';
  std::uint32_t cp = c & (0x3F >> extra);
  for (; extra > 0; --extra) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

namespace {

int column(gui::Align a) { return static_cast<int>(a) % 3; }  // left, centre, right
int row(gui::Align a) { return static_cast<int>(a) / 3; }     // upper, middle, lower

}  // namespace

float TextPlacement::lineX(const Rect& rect, gui::Align align, float width) const {
  const float slack = rect.width - width;
  return std::round(rect.x + slack * 0.5f * static_cast<float>(column(align)));
}

TextPlacement placeText(const FontFace& face, const Rect& rect, gui::Align align, std::size_t lines) {
  const float height = face.lineHeight() * static_cast<float>(lines);
  const float top = rect.y + (rect.height - height) * 0.5f * static_cast<float>(row(align));
  return {std::round(top + face.ascent())};
}

}  // namespace eng
