// The power bar's frame and fill on the canvas of a real match scene.
#include <gtest/gtest.h>

#include <string>

#include "shooting/powerbar.h"
#include "support/draw_expect.h"

namespace {

using namespace uitest;

TEST(PowerBarGui, FillRisesFromTheFramesFootWithThePower) {
  for (const Screen s : {Screen{1280, 800}, Screen{1920, 1080}})
    for (const float p : {0.f, 97.5f, 194.f}) {
      SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " power " + std::to_string(p));
      Game g({.scene = "PlayMode", .screen = s});
      g.run(1);
      Powerbar& bar = g.the<Powerbar>();
      bar.showPowerBar = true;
      bar.increasing = false;
      bar.thePower = p;
      // The bar's fields are set after the first frame, so another frame has to run before the
      // draw list shows them.
      g.run(1);
      const eng::gui::DrawList& list = g.drawList();
      // Other commands may come before the frame, so the search stops at the first Box; the
      // assertion then makes sure a command follows it before two are sliced out.
      size_t at = 0;
      while (at < list.size() && list[at].kind != eng::gui::DrawKind::Box) ++at;
      ASSERT_LT(at + 1, list.size());
      const eng::gui::DrawList bars(list.begin() + long(at), list.begin() + long(at) + 2);
      // The fill's foot stays at y 627 while its top moves up: power 97.5 starts at 529.5, and 194
      // starts at 433, 3 units inside the frame's top at 430.
      EXPECT_TRUE(drawnInOrder(bars, 0,
                               {{eng::gui::DrawKind::Box, {30, 430, 30, 200}, "", "powerBar.box"},
                                image({32, 627 - p, 26, p}, "barFill")},
                               s));
      // The frame's look comes from the bar's own skin.
      EXPECT_EQ(list[at].style->normal.background.name(), "barFrame");
    }
}

TEST(PowerBarGui, HiddenUntilShown) {
  Game g({.scene = "PlayMode"});
  g.run(1);
  // A nonzero power gives the fill a height, so its absence comes from the bar being hidden and
  // not from an empty fill.
  g.the<Powerbar>().thePower = 50;
  g.run(1);
  for (const eng::gui::DrawCmd& c : g.drawList()) {
    EXPECT_NE(c.kind, eng::gui::DrawKind::Box) << describe(c);
    EXPECT_NE(c.texture.name(), "barFill") << describe(c);
  }
}

}  // namespace
