/*
 * Rasterises glyphs on demand into a square atlas and lays out text with their advances. bake()
 * has to succeed first: it measures the whole character range but draws nothing. After that quad()
 * and prepare() go through glyph(), which finds room with place(), calls grow() when there is
 * none, and widens the range of changed rows that takeChangedRows() hands over and resets.
 * layout() and placeText() need only the metrics, so they leave the atlas alone.
 */
#include "platform/sdl/gl/font_face.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr int kGap = 1;  // texels between glyphs, so that filtering takes none of a neighbour
constexpr int kLargestAtlas = 4096;
}  // namespace

bool FontFace::bake(const std::vector<unsigned char>& ttf, float size) {
  return bake(std::make_shared<const std::vector<unsigned char>>(ttf), size);
}

bool FontFace::bake(std::shared_ptr<const std::vector<unsigned char>> ttf, float size) {
  if (!ttf || ttf->empty()) return false;
  const int offset = stbtt_GetFontOffsetForIndex(ttf->data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info_, ttf->data(), offset)) return false;
  // info_ points into these bytes, so the face has to hold them for as long as it rasterises.
  ttf_ = std::move(ttf);
  scale_ = stbtt_ScaleForMappingEmToPixels(&info_, size);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
  ascent_ = std::round(static_cast<float>(ascent) * scale_);
  lineHeight_ = std::round(static_cast<float>(ascent - descent + gap) * scale_);
  // Measuring all advances here lets layout() stay const and measure text without rasterising it.
  for (int i = 0; i < kCount; ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_, kFirst + i, &advance, &bearing);
    advances_[i] = static_cast<float>(advance) * scale_;
    glyphs_[i] = {};
  }
  // Room for a few dozen glyphs of about an em square; it grows if a text needs more.
  int side = 128;
  while (side < kLargestAtlas && static_cast<float>(side) < 4 * size) side *= 2;
  width_ = height_ = side;
  atlas_.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  changedFirst_ = changedEnd_ = 0;
  layouts_ = 0;
  return true;
}

int FontFace::index(std::uint32_t cp) {
  // The table covers codes 32 to 255, so 233 maps to index 201 and anything outside shares the
  // entry of '?'.
  if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
  return static_cast<int>(cp) - kFirst;
}

float FontFace::advance(std::uint32_t cp) const { return advances_[index(cp)]; }

// A free w x h place on the shelves, or false if the atlas is full.
bool FontFace::place(int w, int h, int& x, int& y) {
  // A glyph that overruns the row opens a new shelf below the tallest glyph so far. With 120 of
  // 128 texels used, a glyph 12 wide starts the next one.
  if (shelfX_ + w > width_) {
    shelfY_ += shelfHeight_ + kGap;
    shelfX_ = shelfHeight_ = 0;
  }
  if (w > width_ || shelfY_ + h > height_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kGap;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

// Twice the side, the glyphs where they were: only atlas coordinates change.
void FontFace::grow() {
  const int side = width_ * 2;
  std::vector<unsigned char> bigger(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
  // Rows are copied one by one because the distance between them doubles.
  for (int y = 0; y < height_; ++y)
    std::copy_n(atlas_.begin() + static_cast<std::ptrdiff_t>(y) * width_, width_,
                bigger.begin() + static_cast<std::ptrdiff_t>(y) * side);
  atlas_ = std::move(bigger);
  // Further glyphs start below the ones there, on rows of the new width.
  shelfY_ += shelfHeight_ + kGap;
  shelfX_ = shelfHeight_ = 0;
  width_ = height_ = side;
  // The texture has to be sent again in its new size, so every row counts as changed. height_
  // already holds the new side here.
  changedFirst_ = 0;
  changedEnd_ = height_;
  ++layouts_;
}

const FontFace::Glyph& FontFace::glyph(std::uint32_t cp) {
  const int i = index(cp);
  Glyph& g = glyphs_[i];
  if (g.ready || !ttf_) return g;
  // Set before rasterising, so a blank glyph or one without room is not tried again. It keeps an
  // empty box but still advances the pen.
  g.ready = true;
  g.xadvance = advances_[i];
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&info_, kFirst + i, scale_, scale_, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return g;  // a space
  int x = 0, y = 0;
  while (!place(w, h, x, y))
    if (width_ >= kLargestAtlas) return g;  // drawn as nothing
    else grow();
  // Position and row stride use width_ as it is after the loop, since grow() may have changed it.
  stbtt_MakeCodepointBitmap(&info_, &atlas_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                           static_cast<std::size_t>(x)],
                            w, h, width_, scale_, scale_, kFirst + i);
  g.x0 = static_cast<unsigned short>(x);
  g.y0 = static_cast<unsigned short>(y);
  g.x1 = static_cast<unsigned short>(x + w);
  g.y1 = static_cast<unsigned short>(y + h);
  g.xoff = static_cast<float>(x0);
  g.yoff = static_cast<float>(y0);
  g.xoff2 = static_cast<float>(x1);
  g.yoff2 = static_cast<float>(y1);
  // An empty range moves to y first. Otherwise a glyph on rows 40 to 51 would mark [0, 52) instead
  // of [40, 52).
  if (changedFirst_ == changedEnd_) changedFirst_ = changedEnd_ = y;
  changedFirst_ = std::min(changedFirst_, y);
  changedEnd_ = std::max(changedEnd_, y + h);
  return g;
}

void FontFace::prepare(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) glyph(nextCodepoint(text, i));
}

std::pair<int, int> FontFace::takeChangedRows() {
  const std::pair<int, int> rows{changedFirst_, changedEnd_};
  changedFirst_ = changedEnd_ = 0;
  return rows;
}

GlyphQuad FontFace::quad(std::uint32_t cp, float& x, float baseline) {
  // This has to come before the atlas size is read below, because it may grow the atlas.
  const Glyph& g = glyph(cp);
  // Only the drawn edge is rounded; x keeps its fraction, so rounding errors do not add up along a
  // line.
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
    // The line is cut at its last space, and the width keeps what followed it. With advances of 10
    // and maxWidth 50, "abc def" overflows at 'e': "abc" closes with width 30 and 50 - 40 leaves
    // 10 for 'd'. A word with no space before it on its line stays whole and overruns.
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
  // The last line is added even when empty, so empty text gives one line of width 0.
  lines.push_back({start, text.size(), width});
}

std::uint32_t nextCodepoint(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // The caller ensures i < s.size().
  const unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : -1;
  if (extra < 0) return '?';
  // The mask keeps the lead byte's payload bits: 0xC3 0xA9 gives 3, then 3 * 64 + 41 = 233.
  std::uint32_t cp = c & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The offending byte is not consumed, so decoding resumes with it.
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
  // The column takes none, half or all of the slack: a line of 60 in a rect of 100 moves by 0, 20
  // or 40.
  const float slack = rect.width - width;
  return std::round(rect.x + slack * 0.5f * static_cast<float>(column(align)));
}

TextPlacement placeText(const FontFace& face, const Rect& rect, gui::Align align, std::size_t lines) {
  const float height = face.lineHeight() * static_cast<float>(lines);
  const float top = rect.y + (rect.height - height) * 0.5f * static_cast<float>(row(align));
  return {std::round(top + face.ascent())};
}

}  // namespace eng
