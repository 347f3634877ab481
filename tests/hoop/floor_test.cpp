// The floor on the real courts: thud volume by impact speed, the whistle, and the miss
// judgement of the limited-balls court for real balls landing.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/court.h"
#include "hoop/ball_drop_sound.h"
#include "hoop/through_hoop.h"
#include "match/score.h"
#include "platform/physics/physics.h"
#include "shared/shot_events.h"

using court::Court;
using court::kDt;

namespace {

// A free ball falling onto the floor, well away from the hoop; thrown, as the launcher
// tells a throw, unless `thrown` is false.
eng::ObjRef dropBall(Court& c, eng::Vec3 at, bool thrown = true) {
  eng::ObjRef ball = c.e().instantiate(c.the<ThroughHoop>().basketBall, at, eng::Quat(1, 0, 0, 0));
  ball->getComponent<eng::Rigidbody>()->setUseGravity(true);
  if (thrown) shot::launch(*ball, 1);
  return ball;
}

std::vector<std::string> thuds(const Court& c, const BallDropSound& floor) {
  return c.records({"audio", "\"" + floor.gameObject().name() + "\"", "oneshot " + floor.dropSound.name()});
}

}  // namespace

TEST(Floor, ThudVolumeFollowsTheImpactSpeed) {
  struct Case {
    eng::Vec3 relativeVelocity;
    const char* volume;
  };
  const Case cases[] = {{{0.f, 5.f, 0.f}, "volume 0.50"}, {{3.f, 0.f, 4.f}, "volume 0.50"},
                        {{0.f, -25.f, 0.f}, "volume 1.00"}, {{0.f, 10.f, 0.f}, "volume 1.00"},
                        {{0.f, 0.f, 0.f}, "volume 0.00"}};
  Court c("PlayMode");
  c.run(1);
  BallDropSound& floor = c.the<BallDropSound>();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    eng::Collision hit;
    hit.relativeVelocity = cases[i].relativeVelocity;
    floor.onCollisionEnter(hit);
    const auto t = thuds(c, floor);
    ASSERT_EQ(t.size(), i + 1);
    EXPECT_NE(t.back().find(cases[i].volume), std::string::npos) << t.back();
  }
  EXPECT_EQ(c.logCount("0==0"), int(std::size(cases)));  // one line per contact
}

TEST(Floor, WhistleBlowsOnceWhenTheMatchIsOver) {
  Court c("PlayMode");
  c.run(10);
  BallDropSound& floor = c.the<BallDropSound>();
  const std::string whistle = "oneshot " + floor.whistleSound.name() + " volume 1.00";
  EXPECT_TRUE(c.records({whistle}).empty());
  Score::isGameOver = true;
  c.run(60);
  EXPECT_EQ(c.records({whistle}).size(), 1u);
  EXPECT_TRUE(floor.isWhistled);
}

TEST(Floor, OnlyTheFirstLandingOfAThrownBallThatDidNotScoreCostsABallAndOnlyInArcadeMode) {
  struct Case {
    const char* scene;
    bool shot;      // the ball was thrown (and the launch flag is up)
    bool scored;    // the ball went through the ring before the landing
    int ballsLeft;  // after the ball has bounced for a while
  };
  const Case cases[] = {{"ArcadeMode", true, false, 4},
                        {"ArcadeMode", false, false, 5},
                        {"ArcadeMode", true, true, 5},
                        {"PlayMode", true, false, 5}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::string(tc.scene) + (tc.shot ? " shot" : "") + (tc.scored ? " scored" : ""));
    Court c(tc.scene);
    c.run(1);
    BallDropSound& floor = c.the<BallDropSound>();
    floor.totalBalls = 5;
    Score::ballsLeft = 5;
    BallDropSound::isNewBallShoot = tc.shot;
    eng::ObjRef ball = dropBall(c, c.the<ThroughHoop>().transform().position() + eng::Vec3(4.f, 0.f, -6.f), tc.shot);
    if (tc.scored) {
      Score::score += 1;
      shot::basket(*ball);
    }
    while (thuds(c, floor).empty() && c.frameCount() < 600) c.run(1);
    ASSERT_FALSE(thuds(c, floor).empty());
    const int contact = c.frameCount() - 1;
    const int judged = contact + int(0.3f / kDt) + 1;  // the first frame 0.3 s on
    while (c.frameCount() < judged) c.run(1);
    EXPECT_EQ(Score::ballsLeft, 5);  // not yet: 0.3 s after the contact
    c.run(1);
    EXPECT_EQ(Score::ballsLeft, tc.ballsLeft);
    c.run(int(3.f / kDt));
    EXPECT_GT(thuds(c, floor).size(), 1u);  // it bounced
    EXPECT_EQ(Score::ballsLeft, tc.ballsLeft);
    EXPECT_EQ(floor.missedBalls, 5 - tc.ballsLeft);
    EXPECT_EQ(floor.lastScore, std::string(tc.scene) == "ArcadeMode" ? Score::score : 0);
    // Outside ArcadeMode nothing judges, so the flag stays as the launch left it.
    EXPECT_EQ(BallDropSound::isNewBallShoot, std::string(tc.scene) != "ArcadeMode" && tc.shot);
  }
}

// Each ball is judged by itself: two that miss cost two balls, and one that scored costs
// none, whichever lands first and however long either bounces. Anything else that lands
// (a ball nobody threw) costs nothing.
TEST(Floor, TwoBallsInTheAirAreJudgedEachByItself) {
  struct Case {
    const char* name;
    bool firstScored, secondScored, secondThrown;
    int misses;
  };
  const Case cases[] = {{"both miss", false, false, true, 2},
                        {"the first scored, the second misses", true, false, true, 1},
                        {"the first misses, the second scored", false, true, true, 1},
                        {"both scored", true, true, true, 0},
                        {"the second was never thrown", false, false, false, 1}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Court c("ArcadeMode");
    c.run(1);
    BallDropSound& floor = c.the<BallDropSound>();
    const eng::Vec3 base = c.the<ThroughHoop>().transform().position() + eng::Vec3(4.f, 0.f, -6.f);
    BallDropSound::isNewBallShoot = true;
    eng::ObjRef first = dropBall(c, base);
    eng::ObjRef second = dropBall(c, base + eng::Vec3(-1.5f, 0.5f, 0.f), tc.secondThrown);
    for (auto [ball, scored] : {std::pair{first, tc.firstScored}, std::pair{second, tc.secondScored}})
      if (scored) {
        Score::score += 1;
        shot::basket(*ball);
      }
    c.run(int(4.f / kDt));
    EXPECT_EQ(floor.missedBalls, tc.misses);
    EXPECT_EQ(Score::ballsLeft, floor.totalBalls - tc.misses);
  }
}

TEST(Floor, SceneStartSetsTheBallsAndForgetsTheLastMatch) {
  Court c("ArcadeMode");
  BallDropSound& floor = c.the<BallDropSound>();
  floor.lastScore = 7;
  floor.missedBalls = 3;
  floor.isWhistled = true;
  floor.totalBalls = 8;
  c.run(1);
  EXPECT_EQ(Score::ballsLeft, 8);
  EXPECT_EQ(floor.lastScore, 0);
  EXPECT_EQ(floor.missedBalls, 0);
  EXPECT_FALSE(floor.isWhistled);
}
