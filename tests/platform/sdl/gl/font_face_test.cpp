/*
 * Bakes the renderer's default bold font and checks line layout, advances, on-demand rasterising
 * and UTF-8 decoding. The layout tests share one face at size 20, built on first use, while the
 * atlas test bakes its own at size 60 because it has to start from an atlas without any glyphs.
 * There, texture coordinates from quad are turned back into texels, so that a glyph can be
 * compared before and after the atlas grows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/gl/font_face.h"
#include "platform/sdl/gl/renderer.h"

namespace {

using namespace eng;

std::vector<unsigned char> fontFile() {
  // A file that fails to open yields an empty vector, so the failure shows up at the caller's
  // check of bake.
  std::ifstream in(GlRendererConfig::defaultFontDir() + "/DejaVuSans-Bold.ttf", std::ios::binary);
  return {(std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()};
}

const FontFace& face() {
  static const FontFace f = [] {
    FontFace face;
    EXPECT_TRUE(face.bake(fontFile(), 20));
    return face;
  }();
  return f;
}

// A glyph's texels in the atlas, row by row.
std::vector<unsigned char> texels(const FontFace& f, const GlyphQuad& q) {
  // Texture coordinates are fractions of the atlas size, and rounding removes the float error of
  // scaling them back. The quad must come from the atlas at its present size: after it grows,
  // older fractions point elsewhere.
  const int x0 = int(std::lround(q.s0 * float(f.atlasWidth()))), x1 = int(std::lround(q.s1 * float(f.atlasWidth())));
  const int y0 = int(std::lround(q.t0 * float(f.atlasHeight()))), y1 = int(std::lround(q.t1 * float(f.atlasHeight())));
  std::vector<unsigned char> out;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) out.push_back(f.atlas()[std::size_t(y * f.atlasWidth() + x)]);
  return out;
}

// Cuts each line out of the text by its offsets. The newline or space at a break belongs to
// neither line.
std::vector<std::string> lines(std::string_view text, float width, bool wrap) {
  std::vector<TextLine> out;
  face().layout(text, width, wrap, out);
  std::vector<std::string> result;
  for (const TextLine& l : out) result.emplace_back(text.substr(l.begin, l.end - l.begin));
  return result;
}

TEST(FontFaceTest, LinesBreakAtNewlinesAndWrapAtSpaces) {
  const float word = face().advance('o') * 3.5f;  // room for one three-letter word
  struct Case {
    const char* text;
    float width;
    bool wrap;
    std::vector<std::string> want;
  };
  // The edge cases: a trailing newline opens an empty last line, a word wider than the limit stays
  // whole, and an empty text still has one line.
  const Case cases[] = {
      {"one two", 1000, true, {"one two"}},
      {"one two", word, false, {"one two"}},
      {"one two", word, true, {"one", "two"}},
      {"a\nb\n", 1000, false, {"a", "b", ""}},
      {"unbreakablelongword x", word, true, {"unbreakablelongword", "x"}},
      {"", 100, true, {""}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines(c.text, c.width, c.wrap), c.want) << c.text;
}

TEST(FontFaceTest, LineWidthIsTheSumOfAdvances) {
  std::vector<TextLine> out;
  face().layout("AV", 1000, false, out);
  ASSERT_EQ(out.size(), 1u);
  // A and V are a classic kerning pair, so an exact sum shows that layout applies no kerning.
  EXPECT_FLOAT_EQ(out[0].width, face().advance('A') + face().advance('V'));
  EXPECT_GT(face().lineHeight(), 20.f);
  EXPECT_LT(face().lineHeight(), 30.f);
}

// A new size costs only the glyphs a text shows; when more arrive than the atlas holds it
// grows, and the glyphs already there keep their texels.
TEST(FontFaceTest, GlyphsAreRasterisedWhenFirstDrawnAndKeptWhenTheAtlasGrows) {
  FontFace f;
  ASSERT_TRUE(f.bake(fontFile(), 60));
  // The pair is a first row and an end row; an end of 0 means that baking alone changed no rows.
  EXPECT_EQ(f.takeChangedRows().second, 0);
  EXPECT_EQ(std::count(f.atlas().begin(), f.atlas().end(), 0), std::ptrdiff_t(f.atlas().size()));

  float x = 0;
  const GlyphQuad a = f.quad('A', x, 100);
  EXPECT_FLOAT_EQ(x, f.advance('A'));
  const auto [first, end] = f.takeChangedRows();
  EXPECT_LE(first, int(a.t0 * float(f.atlasHeight())));
  EXPECT_GE(end, int(a.t1 * float(f.atlasHeight())));
  const std::vector<unsigned char> inkOfA = texels(f, a);
  ASSERT_FALSE(inkOfA.empty());
  EXPECT_GT(std::count_if(inkOfA.begin(), inkOfA.end(), [](unsigned char v) { return v > 128; }), 100);
  const std::size_t inked = std::size_t(std::count_if(f.atlas().begin(), f.atlas().end(), [](unsigned char v) { return v > 0; }));
  // Ink in the whole atlas equals ink inside A's own box, so there is none outside it.
  EXPECT_EQ(inked, std::size_t(std::count_if(inkOfA.begin(), inkOfA.end(), [](unsigned char v) { return v > 0; })))
      << "only A is rasterised";

  const int side = f.atlasWidth();
  std::string all;
  // The 94 printable ASCII characters other than space. The loop stops at 127, which still fits a
  // signed char.
  for (char c = '!'; c <= '~'; ++c) all += c;
  f.prepare(all);
  EXPECT_GT(f.atlasWidth(), side);
  EXPECT_GT(f.layouts(), 0);
  x = 0;
  // The quad is fetched again because its fractions change with the atlas size; the texels behind
  // it must not.
  EXPECT_EQ(texels(f, f.quad('A', x, 100)), inkOfA);
  // Every glyph has a place of its own.
  std::vector<GlyphQuad> quads;
  for (const char c : all) quads.push_back(f.quad(std::uint32_t(c), x, 100));
  for (std::size_t i = 0; i < quads.size(); ++i)
    for (std::size_t j = i + 1; j < quads.size(); ++j) {
      const GlyphQuad &p = quads[i], &q = quads[j];
      // Two boxes are apart if they are separated along either axis; shared edges are allowed.
      EXPECT_TRUE(p.s1 <= q.s0 || q.s1 <= p.s0 || p.t1 <= q.t0 || q.t1 <= p.t0) << all[i] << " and " << all[j];
    }
}

TEST(FontFaceTest, Utf8DecodesLatinOneAndRejectsBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<std::uint32_t> want;
  };
  const Case cases[] = {
      {"A\xC3\xA9", {'A', 0xE9}},         // é
      {"\xE2\x82\xAC", {0x20AC}},          // the euro sign: decoded, drawn as '?'
      {"\xC3", {'?'}},                     // cut short
      {"\x80x", {'?', 'x'}},               // a stray continuation byte
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> got;
    // nextCodepoint moves i forward itself. It has to consume at least one byte even of broken
    // input, or this loop would never end.
    for (std::size_t i = 0; i < c.text.size();) got.push_back(nextCodepoint(c.text, i));
    EXPECT_EQ(got, c.want);
  }
}

}  // namespace
