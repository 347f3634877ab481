/*
 * Feeds made-up mouse and touch frames into a GUI Context and checks which presses come back and
 * what lands in the draw list. A test describes the pointer in top-left GUI coordinates, turns it
 * into an InputFrame with y flipped, and passes that to beginFrame. Controls are then called
 * between beginPass and endPass, where button returns whether it was pressed, and the commands are
 * read from drawList. The context carries a press from one frame to the next, so a tap needs the
 * same Context throughout. Commands pile up over the passes of a frame until the next beginFrame
 * empties the list, which decides when a test may look at it.
 */
#include "platform/gui/gui.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/errors.h"

namespace eng::gui {
namespace {

// What the pointer does in one frame, at a point in GUI coordinates (top-left origin).
enum class Ev { None, Down, Held, Up, DownUp, Cancel };
enum class Source { Mouse, Touch };

struct Step {
  Ev ev;
  Vec2 at;
};

// Input as a backend reports it: pixels from the bottom-left.
InputFrame inputFor(Source src, Step s, int w = 1280, int h = 800) {
  InputFrame f;
  f.screenWidth = w;
  f.screenHeight = h;
  // The y flip uses the frame's own height: (150, 150) on an 800 pixel high screen becomes (150,
  // 650). A test with another screen size must pass it in, or the point lands elsewhere.
  const Vec2 raw(s.at.x, float(h) - s.at.y);
  if (src == Source::Mouse) {
    f.mousePosition = raw;
    // DownUp sets both edges in one frame without the held flag, as for a click shorter than a
    // frame. Cancel has no mouse form and sets none of the flags, just like None.
    f.mouseDown[0] = s.ev == Ev::Down || s.ev == Ev::DownUp;
    f.mouseUp[0] = s.ev == Ev::Up || s.ev == Ev::DownUp;
    f.mouseHeld[0] = s.ev == Ev::Down || s.ev == Ev::Held;
    return f;
  }
  // Without a finger there is no pointer position at all, so a step of None cannot hover by touch;
  // cases that need that are marked mouse only.
  if (s.ev == Ev::None) return f;
  // DownUp has no single touch phase and would end up as Canceled here, so cases using it must
  // switch touch off.
  const TouchPhase phase = s.ev == Ev::Down ? TouchPhase::Began
                           : s.ev == Ev::Held ? TouchPhase::Moved
                           : s.ev == Ev::Up   ? TouchPhase::Ended
                                              : TouchPhase::Canceled;
  f.touches.push_back(Touch{3, phase, raw});
  // A second finger elsewhere: only the first one counts.
  f.touches.push_back(Touch{4, TouchPhase::Began, Vec2(1200, 40)});
  return f;
}

// Maps the 1280 x 800 virtual canvas onto a w x h screen, each axis on its own: 1920 x 1080 gives
// 1.5 across and 1.35 down.
Mat4 scaling(int w, int h) { return glm::scale(Mat4(1), Vec3(float(w) / 1280.f, float(h) / 800.f, 1.f)); }

// Compares with a tolerance because scaled values such as 570 * 1.35 need not be exact in float.
void expectRectNear(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// Covers x 100 to 300 and y 100 to 200, so kIn lies well inside it and kOut well outside.
const Rect kButton{100, 100, 200, 100};
const Vec2 kIn{150, 150};
const Vec2 kOut{400, 400};

// One pointer story: presses is the total over all its frames and passes, lastState the button's
// look in the last pass of the last frame. The mouse and touch flags leave out a source that
// cannot express the steps.
struct PressCase {
  const char* name;
  std::vector<Step> steps;
  int presses;
  ControlState lastState;
  bool enabled = true;
  bool mouse = true, touch = true;
};

TEST(GuiButton, PressOnlyWhenDownAndReleaseAreBothInside) {
  // The press belongs to where the pointer went down: dragging off and back still counts, while
  // going down outside and lifting inside does not. In "release never seen" the button is no
  // longer held in the middle frame though no release was reported, and that drops the press, so
  // the late Up gives nothing.
  const std::vector<PressCase> cases = {
      {"tap over two frames", {{Ev::Down, kIn}, {Ev::Up, kIn}}, 1, ControlState::Hover},
      {"down and up in one frame", {{Ev::DownUp, kIn}}, 1, ControlState::Hover, true, true, false},
      {"held a while", {{Ev::Down, kIn}, {Ev::Held, kIn}, {Ev::Held, kIn}, {Ev::Up, kIn}}, 1, ControlState::Hover},
      {"dragged off and back", {{Ev::Down, kIn}, {Ev::Held, kOut}, {Ev::Held, kIn}, {Ev::Up, kIn}}, 1,
       ControlState::Hover},
      {"released outside", {{Ev::Down, kIn}, {Ev::Held, kOut}, {Ev::Up, kOut}}, 0, ControlState::Normal},
      {"pressed outside", {{Ev::Down, kOut}, {Ev::Held, kIn}, {Ev::Up, kIn}}, 0, ControlState::Hover},
      {"still held", {{Ev::Down, kIn}, {Ev::Held, kIn}}, 0, ControlState::Active},
      {"held but dragged off", {{Ev::Down, kIn}, {Ev::Held, kOut}}, 0, ControlState::Normal},
      {"hovering", {{Ev::None, kIn}}, 0, ControlState::Hover, true, true, false},
      {"release never seen", {{Ev::Down, kIn}, {Ev::None, kIn}, {Ev::Up, kIn}}, 0, ControlState::Hover},
      {"touch canceled", {{Ev::Down, kIn}, {Ev::Cancel, kIn}}, 0, ControlState::Hover, true, false, true},
      {"disabled", {{Ev::Down, kIn}, {Ev::Up, kIn}}, 0, ControlState::Disabled, false},
  };
  for (const PressCase& c : cases)
    for (Source src : {Source::Mouse, Source::Touch}) {
      if ((src == Source::Mouse && !c.mouse) || (src == Source::Touch && !c.touch)) continue;
      // Extra passes in a frame must neither repeat nor lose a press.
      for (int passes : {1, 3}) {
        SCOPED_TRACE(std::string(c.name) + (src == Source::Mouse ? ", mouse" : ", touch") + ", " +
                     std::to_string(passes) + " passes");
        Context ctx;
        // Summed over all passes, so a press reported again in a second or third pass would show
        // as 2 or 3 instead of 1.
        int presses = 0;
        for (const Step& s : c.steps) {
          ctx.beginFrame(inputFor(src, s));
          for (int p = 0; p < passes; ++p) {
            ctx.beginPass();
            ctx.setEnabled(c.enabled);
            presses += ctx.button(kButton, "ok");
            ctx.endPass();
          }
        }
        EXPECT_EQ(presses, c.presses);
        // One button is drawn per pass and beginFrame drops the earlier frames, so the size equals
        // the passes of the last frame. It is an ASSERT because back() below needs a command to
        // exist.
        ASSERT_EQ(ctx.drawList().size(), size_t(passes));
        EXPECT_EQ(ctx.drawList().back().state, c.lastState);
      }
    }
}

// Two fingers, as on a phone: one aims on the court while another taps a button. Touches
// per frame as (finger, phase, point in GUI coordinates).
TEST(GuiButton, ASecondFingerOnAButtonPressesItWhileTheFirstIsDownElsewhere) {
  using P = TouchPhase;
  struct T {
    int finger;
    P phase;
    Vec2 at;
  };
  struct Case {
    const char* name;
    std::vector<std::vector<T>> frames;
    int presses;
  };
  // Each finger is judged by its own id. In the second case both fingers go down and lift on the
  // button, yet the count is 1: the first finger holds the press and the second, which came down
  // meanwhile, does not earn another. In the third case finger 1 lifts inside but began outside,
  // and finger 2 never touches the button, so nothing is pressed.
  const Case cases[] = {
      {"a tap while the first finger aims", {{{1, P::Began, kOut}}, {{1, P::Moved, kOut}, {2, P::Began, kIn}},
                                             {{1, P::Moved, kOut}, {2, P::Ended, kIn}}, {{1, P::Ended, kOut}}},
       1},
      {"the first finger's own press is kept", {{{1, P::Began, kIn}}, {{1, P::Moved, kIn}, {2, P::Began, kIn}},
                                                {{1, P::Ended, kIn}, {2, P::Moved, kIn}}, {{2, P::Ended, kIn}}},
       1},
      {"a second finger away from the button", {{{1, P::Began, kOut}}, {{1, P::Moved, kOut}, {2, P::Began, kOut}},
                                                {{1, P::Moved, kIn}, {2, P::Ended, kOut}}, {{1, P::Ended, kIn}}},
       0},
      {"the second finger slides off before it lifts", {{{1, P::Began, kOut}}, {{1, P::Moved, kOut}, {2, P::Began, kIn}},
                                                        {{1, P::Moved, kOut}, {2, P::Ended, kOut}}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Context ctx;
    int presses = 0;
    for (const auto& frame : c.frames) {
      InputFrame f;
      for (const T& t : frame) f.touches.push_back(Touch{t.finger, t.phase, Vec2(t.at.x, 800.f - t.at.y)});
      ctx.beginFrame(f);
      ctx.beginPass();
      presses += ctx.button(kButton, "ok");
      ctx.endPass();
    }
    EXPECT_EQ(presses, c.presses);
  }
}

TEST(GuiButton, FirstEnabledButtonInCallOrderHoldsThePress) {
  // The two rectangles share x 150 to 300 and y 120 to 200, and the overlap point (160, 130) lies
  // in both.
  const Rect a{100, 100, 200, 100}, b{150, 120, 200, 100};
  const Vec2 overlap{160, 130};
  struct Case {
    bool aEnabled;
    int aPresses, bPresses;
    ControlState aHeld, bHeld;
  };
  // With a enabled, it takes the press and b merely shows Hover under the same pointer. With a
  // disabled, it does not block the press, which goes to b.
  const Case cases[] = {
      {true, 1, 0, ControlState::Active, ControlState::Hover},
      {false, 0, 1, ControlState::Disabled, ControlState::Active},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aEnabled ? "a enabled" : "a disabled");
    Context ctx;
    int pa = 0, pb = 0;
    for (Ev ev : {Ev::Down, Ev::Up}) {
      ctx.beginFrame(inputFor(Source::Mouse, {ev, overlap}));
      ctx.beginPass();
      ctx.setEnabled(c.aEnabled);
      pa += ctx.button(a, "a");
      // The enabled flag stays in force for later controls in the pass, so it has to be set back
      // or b would be disabled along with a.
      ctx.setEnabled(true);
      pb += ctx.button(b, "b");
      ctx.endPass();
      // The held states must be read now, since the beginFrame for Up empties the list.
      if (ev == Ev::Down) {
        EXPECT_EQ(ctx.drawList()[0].state, c.aHeld);
        EXPECT_EQ(ctx.drawList()[1].state, c.bHeld);
      }
    }
    EXPECT_EQ(pa, c.aPresses);
    EXPECT_EQ(pb, c.bPresses);
  }
}

TEST(GuiButton, PressActsWithinThePassThatCompletesIt) {
  Context ctx;
  bool windowOpen = false;
  std::vector<int> pressedInPass;
  // The label comes after the button and tests windowOpen afresh, so a press changes what the rest
  // of that same pass draws.
  auto pass = [&](int index) {
    ctx.beginPass();
    if (ctx.button(kButton, "open")) {
      windowOpen = true;
      pressedInPass.push_back(index);
    }
    if (windowOpen) ctx.label({0, 0, 50, 20}, "window");
    ctx.endPass();
  };
  ctx.beginFrame(inputFor(Source::Touch, {Ev::Down, kIn}));
  pass(0);
  ctx.beginFrame(inputFor(Source::Touch, {Ev::Up, kIn}));
  pass(0);
  pass(1);
  // The release frame has two passes, but the press is reported in the first and not repeated in
  // the second.
  EXPECT_EQ(pressedInPass, std::vector<int>{0});
  // The first pass of the release frame already draws the window after the button.
  const DrawList& list = ctx.drawList();
  // Two passes of the release frame, each with a button and the window's label; the button drawn
  // in the Down frame is already gone.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].kind, DrawKind::Button);
  EXPECT_EQ(list[1].text, "window");
}

TEST(GuiMatrix, RectanglesAndScaleGoThroughTheMatrix) {
  struct Case {
    const char* name;
    Mat4 m;
    Rect virt, screen;
    Vec2 scale;
  };
  // For 1920 x 1080, y is 570 * 1.35 = 769.5 and the height 150 * 1.35 = 202.5. In the last case x
  // is 5 * 2 + 10 = 20: the translation moves the rectangle but leaves its size and the reported
  // scale at 2.
  const Case cases[] = {
      {"1280x800 is the identity", scaling(1280, 800), {490, 570, 300, 150}, {490, 570, 300, 150}, {1, 1}},
      {"1920x1080 stretches", scaling(1920, 1080), {490, 570, 300, 150}, {735, 769.5f, 450, 202.5f}, {1.5f, 1.35f}},
      {"960x640 squeezes x more", scaling(960, 640), {16, 704, 80, 80}, {12, 563.2f, 60, 64}, {0.75f, 0.8f}},
      {"translation after scale", glm::scale(glm::translate(Mat4(1), Vec3(10, 20, 0)), Vec3(2, 2, 1)),
       {5, 5, 10, 10}, {20, 30, 20, 20}, {2, 2}},
  };
  const Texture tex("pause", 80, 80);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Context ctx;
    ctx.beginFrame(InputFrame{});
    ctx.beginPass();
    ctx.setMatrix(c.m);
    ctx.label(c.virt, "l");
    ctx.box(c.virt, "b");
    ctx.button(c.virt, tex, defaultSkin().button);
    ctx.drawTexture(c.virt, tex);
    ctx.endPass();
    ASSERT_EQ(ctx.drawList().size(), 4u);
    for (const DrawCmd& d : ctx.drawList()) {
      // The virtual rectangle is kept as it was passed in, so it can be compared exactly, unlike
      // the screen one.
      EXPECT_EQ(d.virtualRect, c.virt);
      expectRectNear(d.screenRect, c.screen);
      EXPECT_NEAR(d.scale.x, c.scale.x, 1e-6f);
      EXPECT_NEAR(d.scale.y, c.scale.y, 1e-6f);
    }
  }
}

TEST(GuiMatrix, PointerIsMappedBackToVirtualUnits) {
  // The play button at 1920x1080 covers screen (735, 769.5, 450, 202.5).
  const Rect play{490, 570, 300, 150};
  struct Case {
    Vec2 screenPoint;  // top-left pixels
    bool pressed;
  };
  // Dividing by 1.5 and 1.35 gives the virtual point: (1100, 950) becomes about (733, 704), inside
  // x 490 to 790 and y 570 to 720, while (600, 650) becomes (400, 481.5), outside. (1190, 800)
  // lands at x 793, just past the right edge.
  const Case cases[] = {
      {{740, 775}, true},
      {{1100, 950}, true},   // outside the rectangle's raw numbers, inside once mapped
      {{600, 650}, false},   // inside the raw numbers, outside once mapped
      {{1190, 800}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenPoint.x << "," << c.screenPoint.y);
    Context ctx;
    int presses = 0;
    for (Ev ev : {Ev::Down, Ev::Up}) {
      ctx.beginFrame(inputFor(Source::Mouse, {ev, c.screenPoint}, 1920, 1080));
      ctx.beginPass();
      // Set again in every pass, because beginPass puts the matrix back to identity.
      ctx.setMatrix(scaling(1920, 1080));
      presses += ctx.button(play, "");
      ctx.endPass();
    }
    EXPECT_EQ(presses, c.pressed ? 1 : 0);
  }
}

TEST(GuiPass, EachPassStartsFromIdentityDefaultSkinAndEnabled) {
  Skin custom;
  custom.name = "custom";
  custom.box.name = "frame";
  custom.button.name = "knob";
  custom.label.name = "caption";
  Context ctx;
  ctx.beginFrame(InputFrame{});
  ctx.beginPass();
  // All three settings are changed and left that way at endPass, so the next beginPass is what has
  // to reset them.
  ctx.setMatrix(scaling(1920, 1080));
  ctx.setSkin(&custom);
  ctx.setEnabled(false);
  ctx.label(kButton, "x");
  ctx.box(kButton, "x");
  ctx.button(kButton, "x");
  ctx.endPass();
  ctx.beginPass();
  EXPECT_EQ(ctx.matrix(), Mat4(1));
  EXPECT_EQ(&ctx.skin(), &defaultSkin());
  EXPECT_TRUE(ctx.enabled());
  ctx.label(kButton, "x");
  ctx.endPass();

  const DrawList& list = ctx.drawList();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].style->name, "caption");
  EXPECT_EQ(list[1].style->name, "frame");
  EXPECT_EQ(list[2].style->name, "knob");
  // Compares the look, not the address: the label of the second pass must match the default
  // skin's.
  EXPECT_EQ(*list[3].style, defaultSkin().label);
  EXPECT_EQ(list[3].screenRect, kButton);
  EXPECT_EQ(list[3].state, ControlState::Normal);
}

TEST(GuiPass, SetSkinNullGoesBackToTheDefault) {
  Skin custom;
  custom.box.name = "frame";
  Context ctx;
  ctx.beginFrame(InputFrame{});
  ctx.beginPass();
  ctx.setSkin(&custom);
  ctx.setSkin(nullptr);
  ctx.box(kButton, "");
  ctx.endPass();
  EXPECT_EQ(*ctx.drawList().at(0).style, defaultSkin().box);
}

TEST(GuiPass, DrawListHoldsAllPassesOfTheFrameAndStartsAfreshEachFrame) {
  Context ctx;
  ctx.beginFrame(InputFrame{});
  for (const char* text : {"first", "second"}) {
    ctx.beginPass();
    ctx.label(kButton, text);
    ctx.endPass();
  }
  ASSERT_EQ(ctx.drawList().size(), 2u);
  EXPECT_EQ(ctx.drawList()[0].text, "first");
  EXPECT_EQ(ctx.drawList()[1].text, "second");
  ctx.beginFrame(InputFrame{});
  EXPECT_TRUE(ctx.drawList().empty());
}

TEST(GuiControls, RecordKindContentAndStyle) {
  Style big;
  big.name = "big";
  big.fontSize = 40;
  const Texture img("btnPlay", 300, 150);
  Context ctx;
  ctx.beginFrame(InputFrame{});
  ctx.beginPass();
  ctx.label(kButton, "score", big);
  ctx.button(kButton, img, big);
  ctx.button(kButton, "go", big);
  ctx.drawTexture(kButton, img);
  ctx.endPass();
  const DrawList& list = ctx.drawList();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].kind, DrawKind::Label);
  EXPECT_EQ(list[0].text, "score");
  EXPECT_EQ(list[1].kind, DrawKind::Button);
  EXPECT_EQ(list[1].texture, img);
  // A button shows either an image or a text, and the field it does not use stays empty.
  EXPECT_TRUE(list[1].text.empty());
  EXPECT_EQ(list[2].text, "go");
  EXPECT_FALSE(list[2].texture.valid());
  // Stops before the fourth command, because drawTexture was given no style.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*list[i].style, big);
  EXPECT_EQ(list[3].kind, DrawKind::Texture);
  EXPECT_EQ(list[3].texture, img);
}

TEST(GuiControls, DrawingAnEmptyTextureThrowsAndDrawsNothing) {
  Context ctx;
  ctx.beginFrame(InputFrame{});
  ctx.beginPass();
  // The refusal must come before anything is recorded, so the list is still empty afterwards.
  EXPECT_THROW(ctx.drawTexture(kButton, Texture()), MissingReferenceError);
  EXPECT_TRUE(ctx.drawList().empty());
}

TEST(GuiControls, ControlsOutsideAPassAreRefused) {
  Context ctx;
  ctx.beginFrame(InputFrame{});
  EXPECT_THROW(ctx.label(kButton, "x"), std::logic_error);
  EXPECT_THROW(ctx.button(kButton, "x"), std::logic_error);
  ctx.beginPass();
  // A nested beginPass is refused without closing the open pass, which is why the endPass after it
  // succeeds and a second one throws.
  EXPECT_THROW(ctx.beginPass(), std::logic_error);
  ctx.endPass();
  EXPECT_THROW(ctx.endPass(), std::logic_error);
}

TEST(GuiFacade, ForwardsToTheCurrentContextAndRefusesWithoutOne) {
  // The current context is shared by the whole process, so it is cleared first rather than relying
  // on what ran before.
  Context::setCurrent(nullptr);
  EXPECT_THROW(GUI::label(kButton, "x"), std::logic_error);
  EXPECT_THROW(GUI::setEnabled(false), std::logic_error);

  Context ctx;
  Context::setCurrent(&ctx);
  int presses = 0;
  for (Ev ev : {Ev::Down, Ev::Up}) {
    // Frames and passes are driven on the context itself; the facade is used just for the controls
    // and the enabled flag.
    ctx.beginFrame(inputFor(Source::Mouse, {ev, kIn}));
    ctx.beginPass();
    GUI::setEnabled(true);
    presses += GUI::button(kButton, "ok");
    GUI::label(kButton, "hi");
    ctx.endPass();
  }
  // Cleared while ctx is still alive, and ahead of the ASSERT that may return early, so that no
  // pointer to a destroyed context stays behind.
  Context::setCurrent(nullptr);
  EXPECT_EQ(presses, 1);
  ASSERT_EQ(ctx.drawList().size(), 2u);
  EXPECT_EQ(ctx.drawList()[1].text, "hi");
}

}  // namespace
}  // namespace eng::gui
