#pragma once
// One TrueType face baked at one pixel size into a single-channel glyph atlas (Latin-1),
// and the line layout that the GUI's labels and buttons need.
#include <cstdint>
#include <string_view>
#include <vector>

#include <stb/stb_truetype.h>

#include "platform/gui/style.h"
#include "platform/core/math.h"

namespace eng {

struct GlyphQuad {
  float x0, y0, x1, y1;  // pixels, origin top-left
  float s0, t0, s1, t1;  // atlas coordinates, t = 0 at the atlas's first row
};

struct TextLine {
  std::size_t begin, end;  // byte range in the text
  float width;
};

class FontFace {
 public:
  // `size` is the em size in pixels. False if the font data cannot be used.
  bool bake(const std::vector<unsigned char>& ttf, float size);

  float ascent() const { return ascent_; }
  float lineHeight() const { return lineHeight_; }
  float advance(std::uint32_t codepoint) const;
  // The glyph at pen position x on the baseline y; advances x.
  GlyphQuad quad(std::uint32_t codepoint, float& x, float baseline) const;
  int atlasWidth() const { return width_; }
  int atlasHeight() const { return height_; }
  const std::vector<unsigned char>& atlas() const { return atlas_; }
  // Once the atlas is on the GPU the CPU copy is not needed; sizes and glyphs stay.
  void releaseAtlas() { atlas_ = {}; }

  // Breaks `text` at newlines and, with `wrap`, at spaces so lines fit `maxWidth`.
  void layout(std::string_view text, float maxWidth, bool wrap, std::vector<TextLine>& lines) const;

 private:
  static constexpr int kFirst = 32, kCount = 224;
  const stbtt_packedchar& glyph(std::uint32_t codepoint) const;

  float ascent_ = 0, lineHeight_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> atlas_;
  stbtt_packedchar chars_[kCount] = {};
};

// Decodes one UTF-8 sequence at text[i] and moves i past it; bad bytes read as '?'.
std::uint32_t nextCodepoint(std::string_view text, std::size_t& i);

// Where a block of `lines` lines goes inside `rect`: the first baseline's y, and each
// line's left x from its width.
struct TextPlacement {
  float firstBaseline;
  float lineX(const Rect& rect, gui::Align align, float width) const;
};
TextPlacement placeText(const FontFace& face, const Rect& rect, gui::Align align, std::size_t lines);

}  // namespace eng
