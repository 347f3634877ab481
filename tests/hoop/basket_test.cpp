// The basket detector on the real timed court: points, the fire-ball streak and its bonus
// timer, the celebration, and a real ball dropped through the ring.
#include <gtest/gtest.h>

#include <string>

#include "support/court.h"
#include "hoop/through_hoop.h"
#include "match/score.h"
#include "platform/physics/physics.h"
#include "shooting/new_ball.h"

using court::Court;

namespace {

// A copy of `t` parked far from the court, so only the test moves it into the trigger.
eng::ObjRef park(Court& c, const eng::Template& t) {
  return c.e().instantiate(t, eng::Vec3(200.f, 200.f, 200.f), eng::Quat(1, 0, 0, 0));
}

// Feeds entries to the detector: 'B' ordinary ball, 'F' fire ball, 'D' a used ball,
// '.' one second of play, 'W' twelve seconds of play.
void play(Court& c, ThroughHoop& hoop, const std::string& steps) {
  for (char s : steps) {
    if (s == '.' || s == 'W') {
      c.run(int((s == '.' ? 1.f : 12.f) / court::kDt));
      continue;
    }
    eng::ObjRef ball = park(c, s == 'F' ? hoop.flameBall : hoop.basketBall);
    if (s == 'D') ball->setName("Dead Ball");
    hoop.onTriggerEnter(*ball->getComponent<eng::Collider>());
    EXPECT_EQ(ball->name(), "Dead Ball");
  }
}

}  // namespace

TEST(Basket, StreakDecidesPointsAndTheNextBall) {
  struct Case {
    const char* steps;
    int points;
    int hitCount;
    const char* nextBall;
  };
  const Case cases[] = {
      {"B", 1, 1, "Basketball"},
      {"B.B.B.B.B", 5, 5, "Flameball"},          // five within 12 s of the first
      {"B.B..B.....B.B", 5, 5, "Flameball"},      // misses in between change nothing
      {"B.B.B.BWB", 5, 1, "Basketball"},          // the timer ended after four
      {"B.B.B.B.BF", 10, 0, "Flameball"},         // a fire ball is worth 5 and keeps coming
      {"B.B.B.B.BFFF", 20, 0, "Flameball"},
      {"B.B.B.B.BFB", 11, 1, "Basketball"},       // an ordinary basket ends the fire balls
      {"D", 0, 0, "Flameball"},                   // a used ball with no streak: fire ball
      {"BD", 1, 1, "Basketball"},
      {"B.B.B.B.B.....W", 5, 0, "Flameball"},     // the timer's end leaves the template alone
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.steps);
    Court c("PlayMode");
    c.run(1);
    ThroughHoop& hoop = c.the<ThroughHoop>();
    ASSERT_EQ(NewBall::tempBasketBall.name(), "Basketball");  // set when the detector was created
    play(c, hoop, tc.steps);
    EXPECT_EQ(Score::score, tc.points);
    EXPECT_EQ(ThroughHoop::hitCount, tc.hitCount);
    EXPECT_EQ(NewBall::tempBasketBall.name(), tc.nextBall);
    EXPECT_EQ(c.e().errorCount(), 0);
  }
}

TEST(Basket, EveryEntryCelebratesAndTheParticlesStopHalfASecondAfterTheFirst) {
  Court c("PlayMode");
  c.run(1);
  ThroughHoop& hoop = c.the<ThroughHoop>();
  const std::string who = "\"" + hoop.gameObject().name() + "\"";
  play(c, hoop, "D");
  EXPECT_FALSE(hoop.foamParticle->emitting());  // a used ball switches nothing on
  EXPECT_EQ(c.records({"audio", who, "oneshot " + hoop.net.name() + " volume 1.00"}).size(), 1u);
  EXPECT_EQ(c.records({"audio", who, "oneshot " + hoop.clapping.name() + " volume 1.00"}).size(), 1u);

  c.run(13);  // about 0.2 s
  play(c, hoop, "B");
  EXPECT_TRUE(hoop.foamParticle->emitting());
  c.run(int(0.5f / court::kDt) - 13 - 1);
  EXPECT_TRUE(hoop.foamParticle->emitting());
  c.run(1);  // 0.5 s after the first entry, not after the second
  EXPECT_FALSE(hoop.foamParticle->emitting());
  EXPECT_FALSE(hoop.fireParticle->emitting());

  play(c, hoop, "F");
  EXPECT_TRUE(hoop.fireParticle->emitting());
  c.run(int(0.5f / court::kDt));
  EXPECT_FALSE(hoop.fireParticle->emitting());
}

TEST(Basket, PauseHoldsTheBonusTimer) {
  Court c("PlayMode");
  c.run(1);
  ThroughHoop& hoop = c.the<ThroughHoop>();
  play(c, hoop, "B");
  Score::isGamePaused = true;
  c.run(int(20.f / court::kDt));
  EXPECT_TRUE(hoop.running);
  Score::isGamePaused = false;
  play(c, hoop, "W.");
  EXPECT_FALSE(hoop.running);
  EXPECT_EQ(ThroughHoop::hitCount, 0);
}

TEST(Basket, StreakCountSurvivesARestartButTheTimerDoesNot) {
  Court c("PlayMode");
  c.run(1);
  play(c, c.the<ThroughHoop>(), "B.B.B");
  c.e().loadScene("PlayMode");
  c.run(2);
  ThroughHoop& fresh = c.the<ThroughHoop>();
  EXPECT_FALSE(fresh.running);
  EXPECT_EQ(ThroughHoop::hitCount, 3);
  EXPECT_EQ(NewBall::tempBasketBall.name(), "Basketball");
  play(c, fresh, "B.B");
  EXPECT_TRUE(fresh.running);
  EXPECT_EQ(NewBall::tempBasketBall.name(), "Flameball");
}

TEST(Basket, ABallDroppedThroughTheRingScoresOnce) {
  for (const char* scene : {"PlayMode", "ArcadeMode"}) {
    SCOPED_TRACE(scene);
    Court c(scene);
    c.run(1);
    ThroughHoop& hoop = c.the<ThroughHoop>();
    const int ballsLeft = Score::ballsLeft;
    const eng::Vec3 above = hoop.transform().position() + eng::Vec3(0.f, 1.2f, 0.f);
    eng::ObjRef ball = c.e().instantiate(hoop.basketBall, above, eng::Quat(1, 0, 0, 0));
    ball->getComponent<eng::Rigidbody>()->setUseGravity(true);
    c.run(int(3.f / court::kDt));  // through the net, onto the floor and bouncing
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->name(), "Dead Ball");
    EXPECT_EQ(Score::score, 1);
    EXPECT_EQ(Score::ballsLeft, ballsLeft);  // a scoring ball is no miss
    EXPECT_EQ(c.e().errorCount(), 0);
  }
}
