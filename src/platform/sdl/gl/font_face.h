#pragma once
// One TrueType face at one pixel size, with a single-channel glyph atlas (Latin-1) that
// takes each glyph when it is first drawn, and the line layout that the GUI's labels and
// buttons need. Rasterising glyphs as they come makes a new size cost only the glyphs it
// shows (a score pop-up's "+1"), not the whole range in one frame.
#include <cstdint>
#include <memory>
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
  // `size` is the em size in pixels. False if the font data cannot be used. The face
  // shares the data; the copy taking overload keeps one of its own.
  bool bake(std::shared_ptr<const std::vector<unsigned char>> ttf, float size);
  bool bake(const std::vector<unsigned char>& ttf, float size);

  float ascent() const { return ascent_; }
  float lineHeight() const { return lineHeight_; }
  float advance(std::uint32_t codepoint) const;
  // The glyph at pen position x on the baseline y; advances x. Rasterises the glyph into
  // the atlas if it is new there, which may grow the atlas (see layouts()).
  GlyphQuad quad(std::uint32_t codepoint, float& x, float baseline);
  // Rasterises these glyphs now, as quad() would.
  void prepare(std::string_view text);
  int atlasWidth() const { return width_; }
  int atlasHeight() const { return height_; }
  const std::vector<unsigned char>& atlas() const { return atlas_; }
  // Counts the times the atlas grew: quads made before then have stale atlas coordinates.
  int layouts() const { return layouts_; }
  // The atlas rows written since the last call ([first, end); empty if none), for upload.
  std::pair<int, int> takeChangedRows();

  // Breaks `text` at newlines and, with `wrap`, at spaces so lines fit `maxWidth`.
  void layout(std::string_view text, float maxWidth, bool wrap, std::vector<TextLine>& lines) const;

 private:
  static constexpr int kFirst = 32, kCount = 224;
  struct Glyph {
    bool ready = false;
    unsigned short x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // in the atlas
    float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0, xadvance = 0;
  };
  static int index(std::uint32_t codepoint);
  const Glyph& glyph(std::uint32_t codepoint);
  bool place(int w, int h, int& x, int& y);
  void grow();

  std::shared_ptr<const std::vector<unsigned char>> ttf_;
  stbtt_fontinfo info_{};
  float scale_ = 0, ascent_ = 0, lineHeight_ = 0;
  int width_ = 0, height_ = 0, layouts_ = 0;
  std::vector<unsigned char> atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;  // the row of glyphs being filled
  int changedFirst_ = 0, changedEnd_ = 0;
  float advances_[kCount] = {};
  Glyph glyphs_[kCount] = {};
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
