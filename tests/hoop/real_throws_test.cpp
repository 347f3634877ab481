// Whole throws on the limited-balls court, from the finger to the score and the floor:
// a medium throw straight up from the second spot scores, a strong one straight up misses
// from every spot and costs one ball.
#include <gtest/gtest.h>

#include "support/court.h"
#include "support/launcher_view.h"
#include "hoop/ball_drop_sound.h"
#include "match/score.h"
#include "platform/physics/physics.h"

using court::Court;
using court::kDt;
using court::touchLine;

namespace {
// Up from the middle of the screen, held `hold` seconds after the swipe, then lifted.
std::string upward(double t, double hold) {
  const eng::Vec2 p(640.f, 300.f), q(640.f, 380.f);
  return touchLine(t, 1, "began", p) + touchLine(t + kDt, 1, "moved", q) + touchLine(t + kDt + hold, 1, "ended", q);
}
}  // namespace

TEST(RealThrows, AScoringThrowCostsNothingAndAMissCostsOneBallAtItsFirstLanding) {
  Court c("ArcadeMode", upward(0.25, 0.7) + upward(7.0, 1.0));
  c.run(1);
  NewBall& n = c.the<NewBall>();
  BallDropSound& floor = c.the<BallDropSound>();
  const int total = floor.totalBalls;
  ASSERT_EQ(Score::ballsLeft, total);
  ASSERT_TRUE(court::drawShooter(n, 2));  // the spot whose medium throw goes in
  eng::ObjRef first = court::ballOf(n, 2);

  c.runUntil(4.2);
  EXPECT_EQ(NewBall::speedFactor, 0.f);
  EXPECT_EQ(Score::score, 1);
  EXPECT_EQ(first->name(), "Dead Ball");
  EXPECT_EQ(Score::ballsLeft, total);  // its landings found the score changed
  c.runUntil(6.5);
  EXPECT_FALSE(first);  // removed 4.5 s after the launch

  // The second swipe draws a new shooter; the hold picks the strong band, which misses.
  c.runUntil(7.0 + kDt + 1.0);
  const int k = n.shootBall;
  eng::ObjRef second = court::ballOf(n, k);
  const std::string thud = "oneshot " + floor.dropSound.name();
  c.run(1);
  ASSERT_EQ(second->transform().parent(), nullptr);
  EXPECT_EQ(NewBall::speedFactor, 0.75f);
  EXPECT_TRUE(BallDropSound::isNewBallShoot);
  const size_t thudsAtLaunch = c.records({thud}).size();
  while (c.records({thud}).size() == thudsAtLaunch && c.frameCount() < 2000) c.run(1);
  const int landing = c.frameCount() - 1;
  while (c.frameCount() <= landing + int(0.3f / kDt)) c.run(1);
  EXPECT_EQ(Score::ballsLeft, total);  // judged 0.3 s after the landing, not before
  c.run(1);
  EXPECT_EQ(Score::ballsLeft, total - 1);
  EXPECT_EQ(floor.missedBalls, 1);
  c.run(int(2.f / kDt));
  EXPECT_GT(c.records({thud}).size(), thudsAtLaunch + 1);  // it bounced on
  EXPECT_EQ(Score::ballsLeft, total - 1);
  EXPECT_EQ(Score::score, 1);
  EXPECT_EQ(c.e().errorCount(), 0);
}
