// The GUI draw list keeps what its commands show: texts in its own buffer, styles either
// pinned in the style sheet or copied. The still-frame compare relies on it.
#include "platform/gui/draw.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gui/gui.h"
#include "platform/gui/styles.h"

namespace eng::gui {
namespace {

StyleSheet sheet() {
  return StyleSheet::parse(R"({"styles": {"big": {"fontSize": 40}},
                               "skins": {"bar": {"box": "big"}}})",
                           "test.json", [](std::string_view) { return Texture(); });
}

DrawCmd label(std::string_view text, const Style& style) {
  DrawCmd c;
  c.kind = DrawKind::Label;
  c.screenRect = c.virtualRect = {1, 2, 3, 4};
  c.text = text;
  c.style = &style;
  return c;
}

TEST(DrawList, OnlyTheSheetsEntriesAndTheBuiltInStylesArePinned) {
  StyleSheet s = sheet();
  const StyleSheet moved = std::move(s);
  EXPECT_TRUE(moved.style("big")->pinned);
  EXPECT_TRUE(moved.skin("bar")->box.pinned);
  EXPECT_TRUE(defaultSkin().label.pinned);
  EXPECT_TRUE(plainStyle().pinned);
  const Style copy = *moved.style("big");
  EXPECT_FALSE(copy.pinned);
  EXPECT_EQ(copy, *moved.style("big"));  // the mark is no part of the look
  Style assigned;
  assigned = plainStyle();
  EXPECT_FALSE(assigned.pinned);
}

TEST(DrawList, PointsAtPinnedStylesAndCopiesOthers) {
  const StyleSheet s = sheet();
  Style mine;
  mine.fontSize = 33;
  DrawList list;
  list.push_back(label("a", *s.style("big")));
  list.push_back(label("b", mine));
  list.push_back(label("c", mine));
  EXPECT_EQ(list[0].style, s.style("big"));
  EXPECT_NE(list[1].style, &mine);
  EXPECT_EQ(list[1].style, list[2].style);  // one copy for both
  mine.fontSize = 12;
  EXPECT_EQ(list[1].style->fontSize, 33);
}

TEST(DrawList, ACopyOwnsItsTextsAndStylesWhenTheFirstIsRefilled) {
  Style mine;
  mine.name = "mine";
  DrawList frame;
  std::string longText(300, 'x');
  for (int i = 0; i < 20; ++i) {  // past the first buffer, which then grows under the commands
    longText[0] = char('a' + i);
    frame.push_back(label(longText, mine));
  }
  const DrawList kept = frame;
  DrawList movedTo;
  movedTo = DrawList(frame);
  frame.clear();
  Style other;
  other.name = "other";
  for (int i = 0; i < 20; ++i) frame.push_back(label(std::string(300, 'y'), other));
  for (const DrawList* l : {&kept, static_cast<const DrawList*>(&movedTo)}) {
    ASSERT_EQ(l->size(), 20u);
    for (int i = 0; i < 20; ++i) {
      longText[0] = char('a' + i);
      EXPECT_EQ((*l)[size_t(i)].text, longText) << i;
      EXPECT_EQ((*l)[size_t(i)].style->name, "mine") << i;
    }
  }
  EXPECT_FALSE(kept == frame);
}

TEST(DrawList, AListAddedToItselfKeepsEveryText) {
  DrawList list;
  for (int i = 0; i < 40; ++i) list.push_back(label(std::string(64, char('a' + i % 26)), plainStyle()));
  for (int i = 0; i < 40; ++i) list.push_back(list[size_t(i)]);
  for (int i = 0; i < 80; ++i) EXPECT_EQ(list[size_t(i)].text, std::string(64, char('a' + i % 40 % 26))) << i;
}

// Two frames are the same picture only when everything shown is the same, however it
// is kept; a style changed in place is a different picture.
TEST(DrawList, EqualWhenEveryCommandShowsTheSame) {
  const StyleSheet s = sheet();
  Style mine = *s.style("big");
  struct Case {
    const char* what;
    void (*change)(DrawCmd& c, Style& mine);
    bool equal;
  };
  const Case cases[] = {
      {"nothing", [](DrawCmd&, Style&) {}, true},
      {"the same look from another style", [](DrawCmd& c, Style& m) { c.style = &m; }, true},
      {"the text", [](DrawCmd& c, Style&) { c.text = "B"; }, false},
      {"the style's size", [](DrawCmd& c, Style& m) { m.fontSize = 41; c.style = &m; }, false},
      {"the ink", [](DrawCmd& c, Style&) { c.ink = Color{1, 0, 0, 1}; }, false},
      {"the state", [](DrawCmd& c, Style&) { c.state = ControlState::Hover; }, false},
      {"the rectangle", [](DrawCmd& c, Style&) { c.screenRect.x = 9; }, false},
      {"the image", [](DrawCmd& c, Style&) { c.texture = Texture("ball", 8, 8); }, false},
  };
  for (const Case& tc : cases) {
    mine = *s.style("big");
    DrawList a, b;
    a.push_back(label("A", *s.style("big")));
    DrawCmd c = label("A", *s.style("big"));
    tc.change(c, mine);
    b.push_back(c);
    EXPECT_EQ(a == b, tc.equal) << tc.what;
  }
  DrawList a, b;
  a.push_back(label("A", *s.style("big")));
  EXPECT_FALSE(a == b) << "a command more";
}

// A component's style field is the sheet's entry itself, so a pass copies nothing.
TEST(DrawList, TheContextHandsOverTheStyleItIsGiven) {
  const StyleSheet s = sheet();
  const StyleRef big(*s.style("big"));
  Context ctx;
  ctx.beginFrame(InputFrame{});
  ctx.beginPass();
  ctx.label({0, 0, 10, 10}, "x", big);
  ctx.label({0, 0, 10, 10}, "y", big, Color{0, 1, 0, 1});
  ctx.drawTexture({0, 0, 10, 10}, Texture("ball", 8, 8));
  ctx.endPass();
  const DrawList& list = ctx.drawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].style, s.style("big"));
  EXPECT_FALSE(list[0].ink.has_value());
  EXPECT_EQ(list[1].ink, (Color{0, 1, 0, 1}));
  EXPECT_EQ(list[2].style, &plainStyle());
  EXPECT_EQ(&*StyleRef(), &plainStyle());
  EXPECT_EQ(&*SkinRef(), &defaultSkin());
}

}  // namespace
}  // namespace eng::gui
