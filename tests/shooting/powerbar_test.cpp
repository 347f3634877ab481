// The power bar on the real timed court: when the power grows, the power bands by hold
// time, the sideways bands by swipe direction (reaching the launch of the same frame),
// and what stops it.
#include <gtest/gtest.h>

#include "support/court.h"
#include "support/launcher_view.h"
#include "match/score.h"
#include "platform/physics/physics.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "shooting/powerbar.h"
#include "shared/court_plan.h"
#include "shared/gesture.h"

#include <cmath>

using court::Court;
using court::kDt;
using court::touchLine;

namespace {

constexpr double kT0 = 0.25;
const eng::Vec2 kStart(640.f, 300.f);

// Began at kT0, one move `move` after `after` seconds, held still, lifted at kT0 + lift.
std::string touchGesture(eng::Vec2 move, double after, double lift) {
  std::string s = touchLine(kT0, 1, "began", kStart) + touchLine(kT0 + after, 1, "moved", kStart + move);
  if (lift > 0) s += touchLine(kT0 + lift, 1, "ended", kStart + move);
  return s;
}

}  // namespace

TEST(Powerbar, PowerStartsOnlyPast30PixelsWithinHalfASecondAndKeepsRisingWhileHeld) {
  struct Case {
    const char* name;
    eng::Vec2 move;
    double after;
    bool grows;
  };
  const Case cases[] = {{"exactly 30 px", {30.f, 0.f}, 0.1, false},
                        {"just past 30 px", {30.5f, 0.f}, 0.1, true},
                        {"past 30 px at exactly 0.5 s", {40.f, 0.f}, 0.5, false},
                        {"past 30 px one frame before 0.5 s", {40.f, 0.f}, 0.5 - kDt, true}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Court c("PlayMode", touchGesture(tc.move, tc.after, 0));
    c.runUntil(kT0 + 0.55);
    Powerbar& p = c.the<Powerbar>();
    EXPECT_TRUE(p.showPowerBar);
    EXPECT_EQ(p.increasing, tc.grows);
    const float before = p.thePower;
    c.run(8);  // the finger is held still
    EXPECT_EQ(p.thePower > before, tc.grows);
    EXPECT_EQ(p.thePower, tc.grows ? before + 8 * kDt * 130.f : 0.f);
  }
}

TEST(Powerbar, HoldTimePicksThePowerAdjustment) {
  struct Case {
    int frames;  // from the move that starts the power to the lift, 1/64 s each
    float speedFactor;
  };
  // 130 per second, 2.03125 a frame: 60 after 0.46 s, 70 after 0.54 s, 120 after 0.92 s,
  // 140 after 1.08 s, full after 1.49 s.
  const Case cases[] = {{19, -0.9f},   // flick: 38.6
                        {32, -0.9f},   // 65: between bands, keeps the value below
                        {51, 0.f},     // 103.6
                        {64, 0.75f},   // 130
                        {77, 1.5f},    // 156.4
                        {160, 1.5f}};  // held at 194
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.frames);
    const double lift = kDt + tc.frames * double(kDt);
    Court c("PlayMode", touchGesture({0.f, 45.f}, kDt, lift));
    c.runUntil(kT0 + lift);  // up to the frame before the lift
    Powerbar& p = c.the<Powerbar>();
    EXPECT_EQ(p.thePower, std::min(194.f, float(tc.frames) * 2.03125f));
    c.run(1);
    EXPECT_EQ(NewBall::speedFactor, tc.speedFactor);
    EXPECT_EQ(p.thePower, 0.f);
    EXPECT_FALSE(p.increasing);
    EXPECT_TRUE(p.showPowerBar);  // a lift leaves the bar shown, empty
  }
}

TEST(Powerbar, SidewaysBandsReachTheLaunchOfTheSameFrame) {
  struct Case {
    const char* name;
    eng::Vec2 swipe;
    const char* direction;
    float swipeFactore;
  };
  const Case cases[] = {
      {"straight right: clamped to 75", {200.f, 0.f}, "Horizontal", -1.2f},
      {"straight left", {-200.f, 0.f}, "Horizontal", 1.2f},
      {"right and rising", {200.f, 100.f}, "Horizontal", -1.2f},
      {"right and falling, 53 degrees to down", {200.f, -150.f}, "Horizontal", -0.8f},
      {"left and falling, 53 degrees to down", {-200.f, -150.f}, "Horizontal", 0.8f},
      {"right and falling, 63 degrees: no band", {200.f, -100.f}, "Horizontal", 0.f},
      {"as far sideways as down: not horizontal", {150.f, -150.f}, "", 0.f},
      {"upwards", {20.f, 200.f}, "", 0.f},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    Court c("PlayMode", touchGesture(tc.swipe, kDt, 0.2));
    c.runUntil(kT0 + 0.2);
    NewBall& n = c.the<NewBall>();
    const int k = n.shootBall;
    eng::ObjRef ball = court::ballOf(n, k);
    ASSERT_TRUE(ball);
    c.run(1);  // the lift: power bar first, then the launch
    Powerbar& p = c.the<Powerbar>();
    EXPECT_EQ(p.swipeDirection, tc.direction);
    ASSERT_EQ(ball->transform().parent(), nullptr);
    const eng::Vec3 local = n.transform().inverseTransformDirection(ball->getComponent<eng::Rigidbody>()->velocity());
    const float dx[] = {-2.f, 0.f, 2.1f, 2.28f, -6.1f};
    EXPECT_NEAR(local.x - dx[k - 1], tc.swipeFactore, 1e-4f);
    EXPECT_EQ(NewBall::swipeFactore, 0.f);  // the launch used it up
  }
}

TEST(Powerbar, NothingChangesAfterTheEndOfTheMatch) {
  Court c("PlayMode", touchGesture({0.f, 45.f}, kDt, 0));
  c.runUntil(kT0 + 0.3);
  Powerbar& p = c.the<Powerbar>();
  ASSERT_TRUE(p.increasing);
  Score::isGameOver = true;
  const float power = p.thePower, speed = NewBall::speedFactor;
  c.script(touchLine(kT0 + 0.5, 1, "ended", kStart) + touchLine(kT0 + 0.6, 2, "began", kStart));
  c.runUntil(kT0 + 1.0);
  EXPECT_EQ(p.thePower, power);
  EXPECT_TRUE(p.increasing);
  EXPECT_EQ(NewBall::speedFactor, speed);
}

TEST(Powerbar, RateAndCanvasAreSetAtSceneStart) {
  for (bool authoring : {false, true}) {
    court::Options o;
    o.authoring = authoring;
    Court c("PlayMode", "", o);
    Powerbar& p = c.the<Powerbar>();
    EXPECT_EQ(p.barSpeed, 25.f);  // until the scene starts
    c.run(1);
    EXPECT_EQ(p.barSpeed, authoring ? 50.f : 130.f);
    EXPECT_EQ(p.native_width, 1280.f);
    EXPECT_EQ(p.native_height, 800.f);
  }
}

TEST(Powerbar, ShooterButtonsGrowTheBarAndHideItOnRelease) {
  Court c("PlayMode", "0.1 button Player2 down\n0.6 button Player2 up\n");
  c.runUntil(0.6);
  Powerbar& p = c.the<Powerbar>();
  EXPECT_TRUE(p.showPowerBar);
  EXPECT_GT(p.thePower, 0.f);
  c.run(1);
  EXPECT_FALSE(p.showPowerBar);
  EXPECT_EQ(p.thePower, 0.f);
}

TEST(Powerbar, GetMsgCollectsTextPerComponent) {
  Court c("PlayMode");
  c.run(1);
  Powerbar& p = c.the<Powerbar>();
  const auto* op = eng::Registry::instance().of<Powerbar>().op("getMsg");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(std::get<std::string>(op->call(p, eng::OpArg{std::string("A")})), "A");
  EXPECT_EQ(std::get<std::string>(op->call(p, eng::OpArg{std::string("B")})), "AB");
  EXPECT_EQ(std::get<std::string>(op->call(p, eng::OpArg{})), "AB");
}

// The gesture table read backwards, as the autoplayer and the court's plan read it: a bar
// stopped at a band's aim gives that band, a lift at a band's slide gives its bend (and its
// mirror the other bend), and each hold band the players are told gives its band at both ends.
TEST(Powerbar, TheGestureTableReadBackwardsGivesItsOwnBands) {
  for (const gesture::PowerBand& band : gesture::kPowerBands) {
    SCOPED_TRACE(band.speedFactor);
    const double lift = kDt + std::ceil(double(band.aim) / 130.0 / kDt) * kDt;
    Court c("PlayMode", touchGesture(gesture::kDrag, kDt, lift));
    c.runUntil(kT0 + lift + kDt);
    EXPECT_EQ(NewBall::speedFactor, band.speedFactor);
  }
  const plan::GestureBand holds[] = {plan::kFlick, plan::kMedium, plan::kFull};
  const float bands[] = {-0.9f, 0.f, 1.5f};
  for (size_t i = 0; i < 3; ++i)
    for (float hold : {holds[i].from, holds[i].to}) {
      SCOPED_TRACE(hold);
      const double lift = kDt + std::max(1.0, std::round(double(hold) / kDt)) * kDt;
      Court c("PlayMode", touchGesture(gesture::kDrag, kDt, lift));
      c.runUntil(kT0 + lift + kDt);
      EXPECT_EQ(NewBall::speedFactor, bands[i]);
    }
  for (const gesture::SidewaysBand& band : gesture::kSidewaysBands)
    for (float bend : {band.bend, -band.bend}) {
      const eng::Vec2 slide = gesture::slideFor(bend);
      if (slide == gesture::kStraightSlide) continue;  // no touch reaches this band
      SCOPED_TRACE(bend);
      Court c("PlayMode", touchGesture(slide, kDt, 0.2));
      c.runUntil(kT0 + 0.2);
      NewBall& n = c.the<NewBall>();
      const int k = n.shootBall;
      eng::ObjRef ball = court::ballOf(n, k);
      ASSERT_TRUE(ball);
      c.run(1);  // the lift: the power bar's step, then the launch that uses the bend
      Powerbar& p = c.the<Powerbar>();
      EXPECT_EQ(p.swipeDirection, "Horizontal");
      ASSERT_EQ(ball->transform().parent(), nullptr);
      const eng::Vec3 local = n.transform().inverseTransformDirection(ball->getComponent<eng::Rigidbody>()->velocity());
      const float dx[] = {-2.f, 0.f, 2.1f, 2.28f, -6.1f};
      EXPECT_NEAR(local.x - dx[k - 1], bend, 1e-4f);
      EXPECT_TRUE(band.contains(p.swipeAngle));
    }
}
