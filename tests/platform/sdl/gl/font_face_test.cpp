#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/gl/font_face.h"
#include "platform/sdl/gl/renderer.h"

namespace {

using namespace eng;

const FontFace& face() {
  static const FontFace f = [] {
    std::ifstream in(GlRendererConfig::defaultFontDir() + "/DejaVuSans-Bold.ttf", std::ios::binary);
    const std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FontFace face;
    EXPECT_TRUE(face.bake(ttf, 20));
    return face;
  }();
  return f;
}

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
  EXPECT_FLOAT_EQ(out[0].width, face().advance('A') + face().advance('V'));
  EXPECT_GT(face().lineHeight(), 20.f);
  EXPECT_LT(face().lineHeight(), 30.f);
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
    for (std::size_t i = 0; i < c.text.size();) got.push_back(nextCodepoint(c.text, i));
    EXPECT_EQ(got, c.want);
  }
}

}  // namespace
