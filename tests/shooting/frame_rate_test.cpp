// A finger measured by its own events' times, on the real timed court: the same gesture
// throws with the same power and bend whether the frames come 16 ms apart or 250 ms (a
// slow phone, whose game time a frame is capped at 0.1 s), and the bar shows the hold as it
// stands at each frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shared/court_plan.h"
#include "shared/gesture.h"
#include "support/court.h"
#include "support/launcher_view.h"
#include "platform/physics/physics.h"
#include "shooting/new_ball.h"
#include "shooting/powerbar.h"
#include "match/score.h"

using court::Court;
using court::touchLine;

namespace {

// Frame intervals, in seconds of real time: a desktop, a loaded machine, the slow page
// the browser test once met, a slower phone still.
constexpr double kIntervals[] = {0.016, 0.1, 0.186, 0.25};

constexpr double kDown = 0.503;  // off every frame boundary
const eng::Vec2 kStart(640.f, 300.f);

// A finger on a 120 Hz screen: down, ten moves a 120th of a second apart along a straight
// line to `lift`, held still, lifted `hold` seconds after the move that passed the bar's
// 30 pixels. Returns the script, and that move's time in `passed`.
std::string fingerScript(eng::Vec2 lift, double hold, double& passed) {
  std::string s = touchLine(kDown, 1, "began", kStart);
  passed = -1;
  for (int k = 1; k <= 10; ++k) {
    const double t = kDown + k / 120.0;
    const eng::Vec2 p = kStart + lift * (float(k) / 10.f);
    if (passed < 0 && glm::length(p - kStart) > 30.f) passed = t;
    s += touchLine(t, 1, "moved", p);
  }
  return s + touchLine(passed + hold, 1, "ended", kStart + lift);
}

struct Throw {
  bool thrown = false;
  float speedFactor = 0;
  eng::Vec3 velocity{0.f};  // as the launch set it
  float worstBarError = 0;  // how far the bar shown strayed from 130 a second of the hold
};

Throw throwAt(double interval, eng::Vec2 lift, double hold) {
  double passed = 0;
  Court c("PlayMode", fingerScript(lift, hold, passed));
  c.e().frameAfter(interval);
  NewBall& launcher = c.the<NewBall>();
  Powerbar& bar = c.the<Powerbar>();
  eng::ObjRef ball = court::ballOf(launcher, launcher.shootBall);
  Throw r;
  while (ball && ball->transform().parent() && c.e().realTime() < kDown + 3.0) {
    c.e().frameAfter(interval);
    // The touch clock of a scripted device is the frames' real time, to the frame's end.
    if (bar.increasing)
      r.worstBarError = std::max(r.worstBarError,
                                 std::abs(bar.thePower - std::min(194.f, float(c.e().realTime() - passed) * 130.f)));
  }
  if (!ball || ball->transform().parent()) return r;
  r.thrown = true;
  r.speedFactor = NewBall::speedFactor;
  r.velocity = ball->require<eng::Rigidbody>().velocity();
  return r;
}

}  // namespace

TEST(FrameRate, TheSameFingerThrowsTheSameAtEveryFrameInterval) {
  struct Gesture {
    const char* name;
    float speedFactor;   // the band held
    float swipeFactore;  // the bend swiped
  };
  const Gesture gestures[] = {{"a straight flick", -0.9f, 0.f},
                              {"a medium hold bent left", 0.f, 1.2f},
                              {"a strong hold bent down and right", 0.75f, -0.8f},
                              {"a full hold", 1.5f, 0.f}};
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    const double hold = double(gesture::aimFor(g.speedFactor)) / 130.0;
    const eng::Vec2 lift = gesture::slideFor(g.swipeFactore) * 1.25f;
    std::vector<Throw> throws;
    for (double interval : kIntervals) {
      SCOPED_TRACE("frames " + std::to_string(int(std::lround(interval * 1000))) + " ms apart");
      const Throw t = throwAt(interval, lift, hold);
      ASSERT_TRUE(t.thrown);
      EXPECT_EQ(t.speedFactor, g.speedFactor);
      EXPECT_LT(t.worstBarError, 0.01f) << "the bar follows the finger's hold";
      if (!throws.empty()) {
        // The bend and power are the same: so is the launch, to the float.
        EXPECT_EQ(t.velocity, throws.front().velocity);
      }
      throws.push_back(t);
    }
  }
}

// The half second a swipe must pass its 50 pixels in is the finger's, not the frames'
// game time (which a slow phone's capped frames stretch to almost a second).
TEST(FrameRate, TheSwipesHalfSecondIsTheFingersAtEveryFrameInterval) {
  struct Case {
    double after;  // seconds from the down to the one 80-pixel drag
    bool aims;
  };
  const Case cases[] = {{0.45, true}, {0.55, false}};
  for (const Case& tc : cases) {
    for (double interval : kIntervals) {
      SCOPED_TRACE("drag after " + std::to_string(tc.after) + " s, frames " + std::to_string(interval) + " s apart");
      Court c("PlayMode", touchLine(kDown, 1, "began", kStart) + touchLine(kDown + tc.after, 1, "moved", kStart + gesture::kDrag));
      while (c.e().realTime() < kDown + 1.0) c.e().frameAfter(interval);
      EXPECT_EQ(c.the<NewBall>().isPlayerAimed, tc.aims);
      EXPECT_EQ(c.the<Powerbar>().increasing, tc.aims);
    }
  }
}

// The finger's time that counts is the match's: a hold that a pause interrupts (the finger
// kept down through it) throws with the power of the time the match ran, as the bar, which
// stands still while paused, shows it.
TEST(FrameRate, APauseInTheHoldCountsNoneOfTheFingersTime) {
  for (double interval : {0.016, 0.186}) {
    SCOPED_TRACE("frames " + std::to_string(interval) + " s apart");
    double passed = 0;
    const double pause = 2.0, before = 0.3;
    const double hold = double(gesture::aimFor(0.f)) / 130.0;  // mid-medium, of match time
    // The lift comes after the match has run `hold` seconds of it, the pause between.
    Court c("PlayMode", fingerScript(gesture::kDrag, hold + pause, passed));
    NewBall& launcher = c.the<NewBall>();
    Powerbar& bar = c.the<Powerbar>();
    while (c.e().realTime() < passed + before) c.e().frameAfter(interval);
    Score::isGamePaused = true;
    c.e().frameAfter(interval);
    const float shown = bar.thePower;
    while (c.e().realTime() < passed + before + pause) c.e().frameAfter(interval);
    EXPECT_EQ(bar.thePower, shown) << "the bar stands still while paused";
    Score::isGamePaused = false;
    eng::ObjRef ball = court::ballOf(launcher, launcher.shootBall);
    while (ball && ball->transform().parent() && c.e().realTime() < passed + hold + pause + 1.0) c.e().frameAfter(interval);
    ASSERT_TRUE(ball && !ball->transform().parent()) << "the lift threw";
    EXPECT_EQ(NewBall::speedFactor, 0.f) << "a medium hold, not the full one the wall clock saw";
  }
}

// A frame that came late steps the game at most a tenth of a second (no ball goes through
// the floor after a stall) and the touch clock the whole interval.
TEST(FrameRate, ALateFrameStepsTheGameATenthAndTheFingerTheWholeWait) {
  for (double interval : kIntervals) {
    SCOPED_TRACE(interval);
    Court c("PlayMode");
    c.e().frameAfter(interval);
    const float time = c.e().time();
    const double touch = c.e().touchTime();
    c.e().frameAfter(interval);
    EXPECT_FLOAT_EQ(c.e().time() - time, std::min(float(interval), 0.1f));
    EXPECT_DOUBLE_EQ(c.e().touchTime() - touch, interval);
  }
}
