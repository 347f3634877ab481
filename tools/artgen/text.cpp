/*
 * Measures a line of text, rasterises it to a coverage mask and paints that mask in layers.
 * Measuring and rendering advance the pen by the same widths and kerning, which is what lets the
 * measured box place the glyphs in the mask. A font must have loaded successfully before either is
 * used.
 */
#include "text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace art {

bool Font::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // info_ keeps pointing into data_, so the bytes must stay in place while the font is in use. The
  // empty check comes first because the parser reads the header.
  return !data_.empty() && stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)) != 0;
}

// Captions are ASCII, so a byte is a code point.
Font::Box Font::inkBox(std::string_view text, float px) const {
  float scale = stbtt_ScaleForPixelHeight(&info_, px);
  // Starts inside out so the first glyph sets all four sides; text without ink leaves it so and
  // yields a zero box.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  float pen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int cp = (unsigned char)text[i];
    int x0, y0, x1, y1;
    if (stbtt_GetCodepointBox(&info_, cp, &x0, &y0, &x1, &y1)) {
      b.x0 = std::min(b.x0, pen + float(x0) * scale);
      b.x1 = std::max(b.x1, pen + float(x1) * scale);
      // Font y points up and the canvas down, so the glyph's top y1 becomes the box's y0: 1500
      // units at scale 0.02 give -30.
      b.y0 = std::min(b.y0, -float(y1) * scale);
      b.y1 = std::max(b.y1, -float(y0) * scale);
    }
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&info_, cp, &adv, &lsb);
    pen += float(adv) * scale;
    if (i + 1 < text.size()) pen += float(stbtt_GetCodepointKernAdvance(&info_, cp, (unsigned char)text[i + 1])) * scale;
  }
  if (b.x1 < b.x0) return {0, 0, 0, 0};
  return b;
}

float Font::inkWidth(std::string_view text, float px) const {
  Box b = inkBox(text, px);
  return b.x1 - b.x0;
}

float Font::inkHeight(std::string_view text, float px) const {
  Box b = inkBox(text, px);
  return b.y1 - b.y0;
}

Mask Font::render(std::string_view text, float px, int pad) const {
  float scale = stbtt_ScaleForPixelHeight(&info_, px);
  Box b = inkBox(text, px);
  int w = int(std::ceil(b.x1 - b.x0)) + 2 * pad + 2, h = int(std::ceil(b.y1 - b.y0)) + 2 * pad + 2;
  Mask m(w, h);
  // Puts the ink's top left at (pad, pad): with b.y0 = -30 and pad 6 the baseline is row 36.
  float originX = float(pad) - b.x0, baseline = float(pad) - b.y0;
  float pen = 0;
  std::vector<unsigned char> glyph;
  for (size_t i = 0; i < text.size(); ++i) {
    int cp = (unsigned char)text[i];
    // The whole pixel places the bitmap and the fraction goes to the rasteriser, keeping the
    // spacing even.
    float gx = originX + pen, fx = std::floor(gx), by = std::floor(baseline);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBoxSubpixel(&info_, cp, scale, scale, gx - fx, baseline - by, &x0, &y0, &x1, &y1);
    int gw = x1 - x0, gh = y1 - y0;
    if (gw > 0 && gh > 0) {
      glyph.assign(size_t(gw) * gh, 0);
      stbtt_MakeCodepointBitmapSubpixel(&info_, glyph.data(), gw, gh, gw, scale, scale, gx - fx, baseline - by, cp);
      for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
          int mx = int(fx) + x0 + x, my = int(by) + y0 + y;
          if (mx < 0 || my < 0 || mx >= w || my >= h) continue;
          float& d = m.ref(mx, my);
          // Neighbouring glyphs can share pixels, so coverage adds up and is capped at 1.
          d = std::min(1.0f, d + float(glyph[size_t(y) * gw + x]) / 255.0f);
        }
    }
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&info_, cp, &adv, &lsb);
    pen += float(adv) * scale;
    if (i + 1 < text.size()) pen += float(stbtt_GetCodepointKernAdvance(&info_, cp, (unsigned char)text[i + 1])) * scale;
  }
  return m;
}

void drawText(Canvas& c, const Font& f, std::string_view text, Rect box, const TextStyle& st) {
  float px = st.size;
  float w = f.inkWidth(text, px), h = f.inkHeight(text, px);
  float margin = 2 * st.outlineWidth;
  // Never enlarges. Ink 600 wide in a box of 304 with outline 2 gives (304 - 4) / 600 = 0.5, so
  // size 44 becomes 22.
  float fit = std::min({1.0f, (box.w - margin) / std::max(w, 1.0f), (box.h - margin) / std::max(h, 1.0f)});
  px *= fit;
  w *= fit;
  h *= fit;
  // The outline and the blur spread beyond the ink and would be cut off at the mask's edge without
  // this room.
  int pad = int(std::ceil(st.outlineWidth)) + st.shadowBlur * 2 + 2;
  Mask ink = f.render(text, px, pad);
  float left = st.align == Align::Left ? box.x : st.align == Align::Right ? box.right() - w : box.cx() - w * 0.5f;
  float ox = left - float(pad), oy = box.cy() - h * 0.5f - float(pad);
  Mask edge = st.outlineWidth > 0 ? ink.dilated(st.outlineWidth) : ink;
  if (st.shadow.a > 0) c.drawMask(edge.blurred(st.shadowBlur), ox, oy + st.shadowDy, solid(st.shadow));
  if (st.outlineWidth > 0) c.drawMask(edge, ox, oy, solid(st.outline));
  c.drawMask(ink, ox, oy, st.fill);
}

bool Fonts::load(const std::string& dir) {
  return bold.load(dir + "/DejaVuSans-Bold.ttf") && regular.load(dir + "/DejaVuSans.ttf");
}

}  // namespace art
