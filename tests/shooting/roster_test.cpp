// The shooter roster on the real courts: the scene-start draw of the timed and arcade
// courts, the fixed turn order of the turn-taking courts, and the turn indicator.
#include <gtest/gtest.h>

#include <array>

#include "support/court.h"
#include "support/launcher_view.h"
#include "hoop/ball_drop_sound.h"
#include "platform/physics/physics.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

using court::Court;
using court::kDt;
using court::touchLine;

namespace {
// Log text that marks a draw, followed by the shooter's number. logCount looks for a substring, so
// the bare text counts the draws of all shooters and "Arcade Mode  ::  3" counts those of shooter
// 3.
const std::string kDraw = "Arcade Mode  ::  ";

// A quick upward flick that lifts at t + 0.2.
std::string flick(double t) {
  // The whole 80 px come one frame after the touch begins, past the 50 px and inside the half
  // second that a swipe needs, so the lift throws.
  const eng::Vec2 p(640.f, 300.f);
  return touchLine(t, 1, "began", p) + touchLine(t + kDt, 1, "moved", p + eng::Vec2(0, 80)) +
         touchLine(t + 0.2, 1, "ended", p + eng::Vec2(0, 80));
}
}  // namespace

TEST(Roster, TimedAndArcadeCourtsStartWithOneDrawnShooterHoldingItsBall) {
  for (const char* scene : {"PlayMode", "ArcadeMode"}) {
    SCOPED_TRACE(scene);
    Court c(scene);
    c.run(1);
    NewBall& n = c.the<NewBall>();
    const int k = n.shootBall;
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 5);
    // The two counts work together: one draw in all, and that draw names k. The second count alone
    // would miss an extra draw of another shooter.
    EXPECT_EQ(c.logCount(kDraw), 1);
    EXPECT_EQ(c.logCount(kDraw + std::to_string(k)), 1);
    // One figure is active, yet the control flags are set for all five.
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(court::playerOf(n, i)->activeSelf(), i == k) << i;
      EXPECT_TRUE(court::controlOf(n, i));
    }
    EXPECT_EQ(c.records({"animation", "\"" + court::playerOf(n, k)->name() + "\"", "queue idle"}).size(), 1u);
    eng::ObjRef ball = court::ballOf(n, k);
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->name(), "Basketball(Clone)");
    EXPECT_TRUE(n.ballReady(k));
    const eng::Vec3 at = n.launchPos[size_t(k - 1)]->transform().position();
    EXPECT_NEAR(glm::length(ball->transform().position() - at), 0.f, 1e-4f);
    EXPECT_FALSE(ball->getComponent<eng::Rigidbody>()->useGravity);
    c.run(60);  // held: it does not fall
    EXPECT_NEAR(glm::length(ball->transform().position() - at), 0.f, 1e-4f);
    EXPECT_EQ(n.indicatorPos, (std::vector<float>{1.60017f, -0.03944671f, -1.55632f}));
    EXPECT_EQ(c.e().errorCount(), 0);
  }
}

// With five shooters, 2000 draws give about 400 each, and the limits of 300 and 500 lie more than
// five standard deviations away. Repeats should also come to about 400; a draw that left out the
// last shooter would give 0.
TEST(Roster, DrawsAreUniformAndMayRepeat) {
  Court c("PlayMode");
  c.run(1);
  NewBall& n = c.the<NewBall>();
  std::array<int, 5> seen{};
  int repeats = 0, last = n.shootBall;
  const int draws = 2000;
  for (int i = 0; i < draws; ++i) {
    n.UpdatePlayerPos();
    ++seen[size_t(n.shootBall - 1)];
    // Compares with the previous draw, so it has to come before `last` is updated.
    repeats += n.shootBall == last;
    last = n.shootBall;
    // Runs at i = 99, 199 and so on, and spares the ball that the current shooter holds. all()
    // returns a list built before the loop, so destroying objects does not change what is being
    // walked.
    if (i % 100 == 99)  // drop the spare copies now and then
      for (auto* o : c.all<eng::Rigidbody>())
        if (&o->gameObject() != court::ballOf(n, n.shootBall).get()) c.e().destroy(o->gameObject());
  }
  for (int s : seen) {
    EXPECT_GT(s, draws / 5 - 100);
    EXPECT_LT(s, draws / 5 + 100);
  }
  EXPECT_GT(repeats, draws / 5 - 100);
}

TEST(Roster, TurnTakingCourtsPassTheTurnInAFixedOrderAndSkipEmptyHolders) {
  for (const char* scene : {"VsModeL1", "VsModeL2", "VsModeL3"}) {
    SCOPED_TRACE(scene);
    // One flick a second: three for the turns of shooters 1 to 3, and a fourth that comes round to
    // shooter 1 again.
    Court c(scene, flick(0.25) + flick(1.25) + flick(2.25) + flick(3.25));
    c.run(1);
    NewBall& n = c.the<NewBall>();
    // The scene's own set-up stands: no draw, no new ball, no figure switched.
    EXPECT_EQ(c.logCount(kDraw), 0);
    EXPECT_TRUE(c.records({"animation", "queue idle"}).empty());
    EXPECT_EQ(n.shootBall, 1);
    // Kept from before the first throw, so that each ball can still be checked once it has left
    // its holder.
    std::array<eng::ObjRef, 5> sceneBalls;
    for (int i = 1; i <= 5; ++i) {
      sceneBalls[size_t(i - 1)] = court::ballOf(n, i);
      EXPECT_TRUE(n.ballReady(i)) << i;
    }
    // After the flick at 0.25 s ball 1 is loose and the turn is at 2; after the one at 2.25 s ball
    // 3 is loose and the turn is back at 1. Shooters 4 and 5 get no turn, though they hold balls.
    const int turns[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
      c.runUntil(0.25 + i + 0.5);
      EXPECT_EQ(sceneBalls[size_t(turns[i] - 1)]->transform().parent(), nullptr) << turns[i];
      EXPECT_EQ(n.shootBall, turns[i] == 3 ? 1 : turns[i] + 1);
    }
    // Shooter 1 again, with its ball long gone: the throw is skipped.
    BallDropSound::isNewBallShoot = false;
    // A skipped throw adds no shoot animation, leaves the flag cleared above as it was, and does
    // not pass the turn on.
    c.runUntil(3.25 + 0.5);
    EXPECT_EQ(c.records({"animation", "queue shoot"}).size(), 3u);
    EXPECT_EQ(n.shootBall, 1);
    EXPECT_FALSE(BallDropSound::isNewBallShoot);
    EXPECT_TRUE(n.ballReady(4));
    EXPECT_TRUE(n.ballReady(5));
    EXPECT_EQ(c.logCount(kDraw), 0);
    EXPECT_EQ(c.e().errorCount(), 0);
  }
}

TEST(Roster, TurnIndicatorMovesOnlyInTurnTakingCourtsAndOnlyAlongX) {
  struct Case {
    const char* scene;
    bool moves;
  };
  for (const Case& tc : {Case{"VsModeL2", true}, Case{"PlayMode", false}}) {
    SCOPED_TRACE(tc.scene);
    Court c(tc.scene);
    c.run(1);
    NewBall& n = c.the<NewBall>();
    eng::GameObject* indicator = n.turnIndicator.tryGet();
    const eng::Vec3 before = indicator ? indicator->transform().position() : eng::Vec3(0.f);
    // Called by its registered name, with 7.5 as the new x. Where the indicator moves, y and z
    // must keep their values.
    eng::Registry::instance().of<NewBall>().op("UpdateTurnIfVsMode")->call(n, eng::OpArg{7.5f});
    if (tc.moves) {
      ASSERT_NE(indicator, nullptr);
      EXPECT_EQ(indicator->transform().position(), eng::Vec3(7.5f, before.y, before.z));
    } else if (indicator) {
      EXPECT_EQ(indicator->transform().position(), before);
    }
    EXPECT_EQ(c.e().errorCount(), 0);
  }
}

TEST(Roster, InTheAuthoringToolEveryThrowDrawsAgainAndMovesTheIndicator) {
  struct Case {
    const char* scene;
    int draws;  // after the scene start and one throw
  };
  // On the timed court the scene start and the throw draw once each, which makes 2. The
  // turn-taking court makes no draw, even in authoring mode.
  for (const Case& tc : {Case{"PlayMode", 2}, Case{"VsModeL1", 0}}) {
    SCOPED_TRACE(tc.scene);
    court::Options o;
    o.authoring = true;
    Court c(tc.scene, flick(0.25), o);
    c.runUntil(0.25 + 0.5);
    NewBall& n = c.the<NewBall>();
    EXPECT_EQ(c.records({"animation", "queue shoot"}).size(), 1u);
    EXPECT_EQ(c.logCount(kDraw), tc.draws);
    // A court may have no indicator. Where there is one, a single throw puts it at the second x
    // value of indicatorPos.
    if (eng::GameObject* ind = n.turnIndicator.tryGet()) {
      EXPECT_FLOAT_EQ(ind->transform().position().x, -0.03944671f);
    }
    EXPECT_EQ(c.e().errorCount(), 0);
  }
}
