// The launcher on the real timed court: what counts as a swipe, when a new shooter is
// drawn, the launch itself, ball lifetimes, the back key and the shooter buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "support/court.h"
#include "support/launcher_view.h"
#include "hoop/ball_drop_sound.h"
#include "match/score.h"
#include "platform/physics/physics.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

using court::Court;
using court::kDt;
using court::touchLine;

namespace {

constexpr double kT0 = 0.25;  // touches begin a little after the scene start
const eng::Vec2 kStart(640.f, 300.f);

// One touch that jumps once by `move` and is not lifted, so the aim it causes is still there to
// read at the end.
struct SwipeCase {
  const char* name;
  eng::Vec2 move;  // from the start point
  double after;    // seconds after the touch began
  bool aims;
};

}  // namespace

// Both limits are strict, and the distance is the straight-line length: 30 across and 40 up make
// exactly 50 and do not aim, while 50.5 does. A move at 0.5 s is too late, and one frame earlier,
// at 0.484375 s, it counts. Direction plays no part, as the downward row shows.
TEST(Swipe, DistanceAndTimeThresholdsDecideTheAim) {
  const SwipeCase cases[] = {
      {"exactly 50 px", {50.f, 0.f}, 0.25, false},
      {"just past 50 px", {50.5f, 0.f}, 0.25, true},
      {"downwards", {0.f, -60.f}, 0.25, true},
      {"diagonal 30/40 = 50 px", {30.f, 40.f}, 0.25, false},
      {"past 50 px one frame before 0.5 s", {80.f, 0.f}, 0.5 - kDt, true},
      {"past 50 px at exactly 0.5 s", {80.f, 0.f}, 0.5, false},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Court c("PlayMode", touchLine(kT0, 1, "began", kStart) + touchLine(kT0 + tc.after, 1, "moved", kStart + tc.move));
    c.runUntil(kT0 + 1.0);
    NewBall& n = c.the<NewBall>();
    EXPECT_EQ(n.isPlayerAimed, tc.aims);
    EXPECT_EQ(c.records({"animation", "queue aim"}).size(), tc.aims ? 1u : 0u);
    EXPECT_EQ(c.e().errorCount(), 0);
  }
}

// The first move, 120 px after 0.1 s, already aims. The two later ones are also long and early
// enough to count as swipes, so they show that an aimed shooter does not aim again.
TEST(Swipe, AimThenLiftLaunchesExactlyOneBallAlongTheShootersThrow) {
  Court c("PlayMode", touchLine(kT0, 1, "began", kStart) + touchLine(kT0 + 0.1, 1, "moved", kStart + eng::Vec2(0, 120)) +
                          touchLine(kT0 + 0.2, 1, "moved", kStart + eng::Vec2(0, 240)) +
                          touchLine(kT0 + 0.3, 1, "moved", kStart + eng::Vec2(10, 300)));
  c.runUntil(kT0 + 0.5);
  NewBall& n = c.the<NewBall>();
  const int k = n.shootBall;
  ASSERT_GE(k, 1);
  ASSERT_LE(k, 5);
  EXPECT_TRUE(n.isPlayerAimed);
  EXPECT_EQ(c.records({"animation", "queue aim"}).size(), 1u);  // further movement is ignored
  EXPECT_FALSE(n.isBallShootedFirst);
  // Taken before the lift, because the throw takes the ball out of its holder.
  eng::ObjRef ball = court::ballOf(n, k);
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->name(), "Basketball(Clone)");

  BallDropSound::isNewBallShoot = false;
  NewBall::speedFactor = 0.f;  // the power bar wrote it while the finger was held
  // runUntil stopped just before the frame at kT0 + 0.5, so the lift added here is handled by the
  // single frame that follows.
  c.script(touchLine(kT0 + 0.5, 1, "ended", kStart + eng::Vec2(10, 300)));
  c.run(1);
  EXPECT_EQ(c.records({"animation", "queue shoot"}).size(), 1u);
  EXPECT_FALSE(n.isPlayerAimed);
  EXPECT_TRUE(n.isBallShootedFirst);
  EXPECT_TRUE(BallDropSound::isNewBallShoot);
  EXPECT_FALSE(court::controlOf(n, k));
  EXPECT_EQ(ball->transform().parent(), nullptr);
  EXPECT_TRUE(ball->getComponent<eng::Rigidbody>()->useGravity);
  // 40 more frames, 0.625 s, in which no second shot may follow from the same lift.
  c.run(40);
  EXPECT_EQ(c.records({"animation", "queue shoot"}).size(), 1u);
  EXPECT_EQ(c.e().errorCount(), 0);
}

// Pins the order of the writes on a lift: isNewBallShoot is set before the throw, and
// isPlayerAimed is cleared after it. An error in the throw therefore leaves both true.
TEST(Swipe, TheLiftFlagsTheShotBeforeAThrowThatFailsMidway) {
  Court c("PlayMode", touchLine(kT0, 1, "began", kStart) + touchLine(kT0 + 0.1, 1, "moved", kStart + eng::Vec2(0, 120)));
  c.runUntil(kT0 + 0.2);
  NewBall& n = c.the<NewBall>();
  const int k = n.shootBall;
  ASSERT_TRUE(n.isPlayerAimed);
  // Something without a rigid body waits in the holder: the throw fails after detaching it.
  eng::GameObject& prop = c.e().createObject("Prop");
  // slots() gives pointers to members for each shooter, in order from 0, so shooter k is at k - 1.
  // The prop has to take both the ball's place under the holder and its reference, or the throw
  // would not pick it up.
  prop.transform().setParent(&(n.*court::slots()[size_t(k - 1)].holder)->transform());
  court::ballOf(n, k) = prop.ref();
  BallDropSound::isNewBallShoot = false;
  c.script(touchLine(kT0 + 0.2, 1, "ended", kStart + eng::Vec2(0, 120)));
  c.run(1);
  EXPECT_TRUE(BallDropSound::isNewBallShoot);
  EXPECT_EQ(c.logCount("Error in per-frame step of NewBall"), 1);
  EXPECT_TRUE(n.isPlayerAimed);  // the failure ended the step
}

// The finger moves 20 px, short of the 50 that aim, so the lift finds no aimed shooter and the
// ball stays under its holder.
TEST(Swipe, ATouchThatNeverBecameASwipeLaunchesNothing) {
  Court c("PlayMode", touchLine(kT0, 1, "began", kStart) + touchLine(kT0 + 0.1, 1, "moved", kStart + eng::Vec2(20, 0)) +
                          touchLine(kT0 + 0.2, 1, "ended", kStart + eng::Vec2(20, 0)));
  c.runUntil(kT0 + 0.5);
  NewBall& n = c.the<NewBall>();
  EXPECT_FALSE(n.isBallShootedFirst);
  EXPECT_TRUE(c.records({"animation", "queue shoot"}).empty());
  EXPECT_EQ(court::ballOf(n, n.shootBall)->transform().parent(), &(n.*court::slots()[size_t(n.shootBall - 1)].holder)->transform());
}

// Swipe k+1 begins 1 s after swipe k; each one lifts 0.2 s after it began.
std::string swipes(std::initializer_list<eng::Vec2> ends) {
  std::string s;
  double t = kT0;
  for (eng::Vec2 end : ends) {
    // `end` is a point on the screen, not an offset from kStart, and the finger reaches it in one
    // frame.
    s += touchLine(t, 1, "began", kStart) + touchLine(t + kDt, 1, "moved", end) + touchLine(t + 0.2, 1, "ended", end);
    t += 1.0;
  }
  return s;
}

// The zones are measured from the top of the 800 px screen and touches from the bottom. The touch
// at (50, 50) is thus at y = 750 from the top, inside leftRect's 704 to 784, and (1230, 30) is at
// 770, inside rightRect.
TEST(Swipe, OnlyLaterSwipesOutsideTheCornerZonesDrawANewShooter) {
  const eng::Vec2 up = kStart + eng::Vec2(0, 200);
  const eng::Vec2 lowerLeft(50.f, 50.f), lowerRight(1230.f, 30.f);  // inside leftRect / rightRect
  Court c("PlayMode", swipes({up, up, lowerLeft, lowerRight, up}));
  NewBall& n = c.the<NewBall>();
  const std::string draw = "Arcade Mode  ::  ";
  c.run(1);
  EXPECT_EQ(n.leftRect, (eng::Rect{16, 704, 80, 80}));
  EXPECT_EQ(n.rightRect, (eng::Rect{1184, 704, 80, 80}));
  // The first swipe uses the shooter drawn at the scene start, so the count stays at 1. The second
  // draws a new one. The corner swipes keep that shooter, whose ball is already thrown, and the
  // last swipe draws again.
  const int expectedDraws[] = {1, 2, 2, 2, 3};  // after each swipe: scene start's draw, then the rule
  const int expectedShots[] = {1, 2, 2, 2, 3};  // corner swipes aim a shooter whose holder is empty
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Cleared in each round, so that the flag read below can come only from this swipe.
    BallDropSound::isNewBallShoot = false;
    c.runUntil(kT0 + i + 0.5);
    EXPECT_EQ(c.logCount(draw), expectedDraws[i]);
    EXPECT_EQ(int(c.records({"animation", "queue shoot"}).size()), expectedShots[i]);
    // A skipped throw leaves no shot waiting to be judged.
    EXPECT_EQ(BallDropSound::isNewBallShoot, i != 2 && i != 3);
    EXPECT_TRUE(n.isBallShootedFirst);
    EXPECT_FALSE(n.isPlayerAimed);
  }
  EXPECT_EQ(c.e().errorCount(), 0);
}

// The swipe adjustment goes to x, and the power adjustment is added to y and taken from z. Shooter
// 4 gets x = -0.8 + 2.28 = 1.48, y = yVel + 0.75 - 0.8 = yVel - 0.05 and z = zVel - 0.75 + 1 =
// zVel + 0.25. The turn goes 1, 2, 3 and back to 1; 4 and 5 also lead to 1.
TEST(Launch, EachShooterThrowsItsBaseVectorPlusBothAdjustments) {
  struct Row {
    int k;
    eng::Vec3 offset;
    int next;
  };
  const Row rows[] = {{1, {-2.f, 0.f, 0.f}, 2},
                      {2, {0.f, 0.f, 0.f}, 3},
                      {3, {2.1f, 0.f, 0.f}, 1},
                      {4, {2.28f, -0.8f, 1.f}, 1},
                      {5, {-6.1f, -1.43f, -1.8f}, 1}};
  Court c("PlayMode");
  c.run(1);
  NewBall& n = c.the<NewBall>();
  const auto& type = eng::Registry::instance().of<NewBall>();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.k);
    ASSERT_TRUE(court::drawShooter(n, r.k));
    eng::ObjRef ball = court::ballOf(n, r.k);
    // Both are static and shared by all shooters. A throw resets swipeFactore to 0 but leaves
    // speedFactor, so the swipe value at least has to be written again for each row.
    NewBall::speedFactor = 0.75f;
    NewBall::swipeFactore = -0.8f;
    type.op("ShootBall" + std::to_string(r.k))->call(n, eng::OpArg{});
    const eng::Vec3 local(-0.8f + r.offset.x, (n.yVel + 0.75f) + r.offset.y, (n.zVel - 0.75f) + r.offset.z);
    // The sum is in the launcher's own axes, while the rigid body reports world velocity, so it
    // has to be turned before comparing.
    const eng::Vec3 want = n.transform().transformDirection(local);
    const eng::Vec3 got = ball->getComponent<eng::Rigidbody>()->velocity();
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
    EXPECT_EQ(NewBall::swipeFactore, 0.f);
    EXPECT_EQ(NewBall::speedFactor, 0.75f);
    EXPECT_EQ(n.shootBall, r.next);
    EXPECT_FALSE(court::controlOf(n, r.k));
    // Its holder is empty now: a second throw of the same slot is skipped.
    EXPECT_FALSE(n.shoot(r.k));
  }
  EXPECT_EQ(c.e().errorCount(), 0);
}

// The two launches are a second apart, 64 frames, so a removal timed from anything but each ball's
// own launch would miss one of the checks.
TEST(Launch, EveryBallIsRemovedFourAndAHalfSecondsAfterItsOwnLaunch) {
  const eng::Vec2 up = kStart + eng::Vec2(0, 200);
  Court c("PlayMode", swipes({up, up}));
  NewBall& n = c.the<NewBall>();
  eng::ObjRef thrown[2];
  int launchFrame[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    c.runUntil(kT0 + i + 0.2);  // up to the frame before the lift
    const int k = n.shootBall;
    thrown[i] = court::ballOf(n, k);
    c.run(1);
    ASSERT_EQ(thrown[i]->transform().parent(), nullptr);
    // frameCount() already includes the launch frame that has just run, so one less is that
    // frame's own number.
    launchFrame[i] = c.frameCount() - 1;
  }
  // 4.5 s at 1/64 s a frame is 288 frames. The ball must still exist before the frame numbered
  // launch + 288 runs, and be gone after it.
  const int life = int(std::lround(n.destroyTime / kDt));
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    while (c.frameCount() < launchFrame[i] + life) c.run(1);
    EXPECT_TRUE(thrown[i]);
    c.run(1);
    EXPECT_FALSE(thrown[i]);
  }
}

// The second and third rows each change one condition of the first, so a failing row points at the
// platform check or at the pause check.
TEST(Launch, BackKeyLoadsTheMenuOnlyOnAndroidAndOnlyWhileRunning) {
  struct Case {
    eng::Platform platform;
    bool paused;
    const char* scene;
  };
  const Case cases[] = {{eng::Platform::Android, false, "Main Menu"},
                        {eng::Platform::Desktop, false, "PlayMode"},
                        {eng::Platform::Android, true, "PlayMode"}};
  for (const Case& tc : cases) {
    court::Options o;
    o.platform = tc.platform;
    Court c("PlayMode", "0.5 back\n", o);
    c.run(2);
    // The flag is static and outlives a Court, so each row writes it, false as well as true.
    Score::isGamePaused = tc.paused;
    // The key comes at 0.5 s; the extra 0.1 s gives the scene change about six frames to happen.
    c.runUntil(0.6);
    EXPECT_EQ(c.e().sceneName(), tc.scene);
  }
}

TEST(Launch, ShooterButtonsAimAndThrowTheirOwnShooterWhileAllowed) {
  Court c("PlayMode");
  c.run(1);
  NewBall& n = c.the<NewBall>();
  ASSERT_TRUE(court::drawShooter(n, 3));
  // A baseline, so that the checks below depend on what the button adds.
  const int shotsBefore = int(c.records({"animation", "queue shoot"}).size());
  // With shooter 3's control flag off, pressing and releasing its button must do nothing: no shot,
  // and the ball stays under b3Parent.
  court::controlOf(n, 3) = false;
  c.script("0.1 button Player3 down\n0.2 button Player3 up\n");
  c.runUntil(0.3);
  EXPECT_EQ(int(c.records({"animation", "queue shoot"}).size()), shotsBefore);
  EXPECT_EQ(court::ballOf(n, 3)->transform().parent(), &n.b3Parent->transform());

  court::controlOf(n, 3) = true;
  BallDropSound::isNewBallShoot = false;
  // The times continue from the 0.3 s already played. The same press and release now throws, as
  // the flag is on.
  c.script("0.4 button Player3 down\n0.5 button Player3 up\n");
  c.runUntil(0.6);
  EXPECT_EQ(int(c.records({"animation", "queue shoot"}).size()), shotsBefore + 1);
  EXPECT_EQ(court::ballOf(n, 3)->transform().parent(), nullptr);
  EXPECT_TRUE(BallDropSound::isNewBallShoot);
  EXPECT_FALSE(n.isBallShootedFirst);  // buttons leave the touch cycle alone
  EXPECT_EQ(c.e().errorCount(), 0);
}
