// A still screen is drawn once: frames equal to the last one drawn reach no renderer
// (nothing drawn, nothing shown), while the game loop, its input and its time go on.
#include <gtest/gtest.h>

#include "platform/render/frame.h"
#include "support/hud_layout.h"
#include "support/menu_layout.h"
#include "support/ui_harness.h"

namespace {

using namespace uitest;

// Stands in for the GPU: counts what reaches it.
class CountingRenderer : public eng::Renderer {
 public:
  void draw(const eng::RenderFrame& f) override {
    ++draws;
    last = f;
  }
  bool screenshot(const std::string&) override { return false; }
  bool settled() const override { return settledAfterDraw; }
  int draws = 0;
  bool settledAfterDraw = true;
  eng::RenderFrame last;
};

// Frames drawn while running `frames` frames.
int drawsOver(Game& g, CountingRenderer& r, int frames) {
  const int before = r.draws;
  g.run(frames);
  return r.draws - before;
}

TEST(StillFrames, TheIdleMenuIsDrawnOnceAndAChangeIsDrawnAtOnce) {
  Game g({});
  CountingRenderer r;
  g.engine().setRenderer(&r);
  g.run(3);  // the first frames settle the layout
  const float t0 = g.engine().unscaledTime();
  EXPECT_EQ(drawsOver(g, r, 60), 0);
  EXPECT_GT(g.engine().unscaledTime(), t0 + 0.9f);  // time went on
  EXPECT_FALSE(g.engine().frameDrawn());
  // The help window opens: the frame that shows it is drawn, then the screen is still again.
  g.tap(menu::kInfo);
  EXPECT_GE(r.draws, 1);
  EXPECT_EQ(r.last, g.engine().renderFrame());
  g.run(2);
  EXPECT_EQ(drawsOver(g, r, 30), 0);
  // The window system lost the picture: drawn again, once.
  g.engine().requestRedraw();
  EXPECT_EQ(drawsOver(g, r, 30), 1);
  g.engine().setRenderer(nullptr);
}

TEST(StillFrames, ARendererStillLoadingIsGivenTheFrameAgain) {
  Game g({});
  CountingRenderer r;
  r.settledAfterDraw = false;
  g.engine().setRenderer(&r);
  EXPECT_EQ(drawsOver(g, r, 5), 5);
  r.settledAfterDraw = true;
  g.run(1);
  EXPECT_EQ(drawsOver(g, r, 5), 0);
  g.engine().setRenderer(nullptr);
}

TEST(StillFrames, TheOpenPauseWindowIsStillAndTheMatchDrawsEveryChange) {
  Game g({.scene = "PlayMode"});
  CountingRenderer r;
  g.engine().setRenderer(&r);
  g.run(30);
  g.tap(hud::kPause);
  g.run(3);
  EXPECT_EQ(drawsOver(g, r, 60), 0) << "the pause window is still";
  // Resumed, the clock counts down: each second changes the HUD, so the match is drawn.
  g.tap(hud::kWindowRight);
  EXPECT_GE(drawsOver(g, r, 130), 2);
  g.engine().setRenderer(nullptr);
}

}  // namespace
