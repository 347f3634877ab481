// The miss cue says how the ball missed, from where it came down through the ring's
// height as its shooter sees it: real throws of the real timed court, short, long, wide
// to either side and off the rim, each read off the screen's pop-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/score.h"
#include "match/shot_feedback.h"
#include "platform/gui/gui.h"
#include "platform/physics/physics.h"
#include "support/court.h"
#include "support/launcher_view.h"

namespace {

constexpr float kDt = 1.f / 60.f;

bool shows(court::Court& c, const std::string& text) {
  for (const auto& d : c.e().gui().drawList())
    if (d.kind == eng::gui::DrawKind::Label && d.text == text) return true;
  return false;
}

// Shooter k throws with the two adjustments; the text under "MISS" once it lands.
std::string missFrom(int k, float power, float swipe) {
  court::Options o;
  o.dt = kDt;
  court::Court c("PlayMode", "", o);
  c.run(1);
  NewBall& n = c.the<NewBall>();
  if (!court::drawShooter(n, k)) return "no shooter";
  eng::GameObject* ball = court::ballOf(n, k).get();
  for (const auto& obj : c.e().objects())
    if (obj.get() != ball && obj->getComponent<eng::Rigidbody>()) c.e().destroy(*obj);
  NewBall::speedFactor = power;
  NewBall::swipeFactore = swipe;
  if (!n.shoot(k)) return "no throw";
  ShotFeedback& f = c.the<ShotFeedback>();
  for (int i = 0; i < int(5.f / kDt) && f.lastMiss().empty(); ++i) c.run(1);
  c.run(1);
  if (!shows(c, "MISS") || !shows(c, f.lastMiss())) return "not shown: " + f.lastMiss();
  return f.lastMiss();
}

}  // namespace

TEST(MissCue, SaysHowTheBallMissed) {
  struct Case {
    int shooter;
    float power, swipe;
    const char* says;
  };
  // Spot 1 scores with a straight flick, spots 2 and 4 with a medium throw straight, spot 3
  // with a medium one bent hard left, spot 5 with a flick bent hard left.
  const Case cases[] = {
      {4, -0.9f, 0.f, "short"},
      {5, 0.75f, 0.f, "long"},
      {1, -0.9f, 1.2f, "wide left"},
      {1, -0.9f, -1.2f, "wide right"},
      {2, -0.9f, 0.f, "off the rim, short"},
      {3, 0.f, 0.8f, "off the rim, long"},
      {4, 0.75f, 0.f, "off the board, long"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::to_string(tc.shooter) + " " + std::to_string(tc.power) + " " + std::to_string(tc.swipe));
    EXPECT_EQ(missFrom(tc.shooter, tc.power, tc.swipe), tc.says);
  }
}
