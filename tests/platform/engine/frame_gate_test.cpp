// Frame gates in front of the game: while one holds, the game's clock, physics, hooks and
// routines stand still and the sound is suspended; the topmost holding gate takes the
// frame's input and the game gets none; while none holds, a gate may claim the input that
// is its own first; held or not, every gate draws over the game, the last added on top. Played on the real timed court with its pause button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match/score.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "shared/match_state.h"
#include "support/court.h"
#include "support/hud_layout.h"

namespace {

class TestGate final : public eng::FrameGate {
 public:
  explicit TestGate(std::string label) : label_(std::move(label)) {}
  bool holding = false, claiming = false;
  int ticks = 0, touchesTaken = 0;

  void tick(double) override { ++ticks; }
  bool holds() const override { return holding; }
  void takeInput(const eng::InputFrame& in) override { touchesTaken += int(in.touches.size()); }
  void claimInput(eng::InputFrame& in) override {
    if (!claiming) return;
    touchesTaken += int(in.touches.size());
    in.touches.clear();
  }
  void drawOver(eng::gui::DrawList& out, int w, int h) const override {
    eng::gui::DrawCmd c;
    c.kind = eng::gui::DrawKind::Box;
    c.screenRect = {0, 0, float(w), float(h)};
    c.text = label_;
    out.push_back(c);
  }

 private:
  std::string label_;
};

// The labels of the gates' boxes at the end of the frame's GUI list, in order.
std::vector<std::string> gateBoxes(const eng::Engine& e) {
  std::vector<std::string> out;
  for (const auto& c : e.renderFrame().gui)
    if (c.kind == eng::gui::DrawKind::Box && (c.text == "low" || c.text == "high")) out.emplace_back(c.text);
  return out;
}

// A tap on the match's pause button (virtual canvas, 1280 x 800 screen).
void tapPause(court::Court& c) {
  const eng::Vec2 p = uitest::hud::kPause;
  const double t = c.e().unscaledTime();
  c.script(court::touchLine(t, 1, "began", {p.x, 800 - p.y}) + court::touchLine(t + c.dt, 1, "ended", {p.x, 800 - p.y}));
  c.run(3);
}

struct Case {
  const char* name;
  bool lowHolds, highHolds, highClaims;
  bool gameStill, gameGetsTap;
  int lowTouches, highTouches;  // the tap's began and ended: 2 touches
};

class FrameGates : public ::testing::TestWithParam<Case> {};

TEST_P(FrameGates, HoldTheGameAndTakeItsInputTopmostFirstAndDrawOverItInOrder) {
  const Case& k = GetParam();
  court::Court c("PlayMode");
  auto& low = static_cast<TestGate&>(c.e().addGate(std::make_unique<TestGate>("low")));
  auto& high = static_cast<TestGate&>(c.e().addGate(std::make_unique<TestGate>("high")));
  c.run(30);
  eng::ObjRef ball = c.e().instantiate(LaunchState::tempBasketBall, {0, 8, -3}, {1, 0, 0, 0});
  ball->getComponent<eng::Rigidbody>()->useGravity = true;
  c.run(2);
  EXPECT_EQ(low.ticks, 32);
  EXPECT_EQ(high.ticks, 32);

  low.holding = k.lowHolds;
  high.holding = k.highHolds;
  high.claiming = k.highClaims;
  const float time = c.e().time();
  const int remaining = Score::remainingTime;
  const eng::Vec3 at = ball->transform().position();
  tapPause(c);
  c.run(60);

  EXPECT_EQ(c.e().suspended(), k.gameStill);
  EXPECT_EQ(c.e().time() == time, k.gameStill);
  EXPECT_EQ(ball->transform().position() == at, k.gameStill);
  EXPECT_EQ(Score::remainingTime == remaining, k.gameStill || Score::isGamePaused);
  EXPECT_EQ(Score::isGamePaused, k.gameGetsTap);
  EXPECT_EQ(low.touchesTaken, k.lowTouches);
  EXPECT_EQ(high.touchesTaken, k.highTouches);
  EXPECT_EQ(low.ticks, 95);
  c.e().gatherRenderFrame();
  EXPECT_EQ(gateBoxes(c.e()), (std::vector<std::string>{"low", "high"}));

  // Let go: the game goes on from where it stood.
  low.holding = high.holding = high.claiming = false;
  c.run(2);
  EXPECT_FALSE(c.e().suspended());
  EXPECT_GT(c.e().time(), time);
}

INSTANTIATE_TEST_SUITE_P(, FrameGates,
                         ::testing::Values(Case{"NoneHolds", false, false, false, false, true, 0, 0},
                                           Case{"TheLowerHolds", true, false, false, true, false, 2, 0},
                                           Case{"TheUpperHolds", false, true, false, true, false, 0, 2},
                                           Case{"BothHoldTheUpperTakesTheInput", true, true, false, true, false, 0, 2},
                                           Case{"TheUpperClaimsTheTap", false, false, true, false, false, 0, 2},
                                           Case{"AHoldingGateGetsTheInputBeforeAClaim", true, false, true, true, false, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
