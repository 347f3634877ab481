#pragma once
// A throw by touch that follows the court's plan for whoever comes up, as a player who
// knows the court makes it: down, the quick drag (which draws the shooter), the lift point
// and hold of that spot's scoring throw, or a throw off the plan's power for a miss.
#include <functional>

#include "shared/court_plan.h"
#include "shared/gesture.h"
#include "support/court.h"
#include "support/launcher_view.h"

namespace court {

// Returns the ball thrown, once it has left the hand. `step` plays one frame (a test's own
// checks around it); by default the court just runs.
inline eng::ObjRef throwByPlan(Court& c, bool score, float dt = 1.f / 60.f, const std::function<void()>& step = {}) {
  auto frame = [&] { step ? step() : c.run(1); };
  const eng::Vec2 start(640.f, 300.f);
  auto at = [&](int frames) { return double(c.e().unscaledTime()) + (double(frames) - 0.5) * dt; };
  c.script(touchLine(at(1), 1, "began", start) + touchLine(at(2), 1, "moved", start + gesture::kDrag));
  NewBall& n = c.the<NewBall>();
  for (int i = 0; i < 10 && !n.isPlayerAimed; ++i) frame();
  const plan::ScoringShot& plan = plan::scoringShot(n.shootBall);
  const float power = gesture::aimFor(score ? plan.speedFactor : plan.speedFactor == 1.5f ? -0.9f : 1.5f);
  eng::ObjRef ball = ballOf(n, n.shootBall);
  const int hold = int(power / 130.f / dt) + 1;
  const eng::Vec2 lift = start + gesture::slideFor(plan.swipeFactore);
  c.script(touchLine(at(1), 1, "moved", lift) + touchLine(at(hold), 1, "ended", lift));
  for (int i = 0; i < 600 && ball && ball->transform().parent(); ++i) frame();
  return ball;
}

}  // namespace court
