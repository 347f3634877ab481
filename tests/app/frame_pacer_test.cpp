// The window loop's pacing: when it waits and for how long, on a clock the test drives.
#include <gtest/gtest.h>

#include "app/frame_pacer.h"

namespace {

constexpr double kHz60 = 1.0 / 60;

// Frames that each take `work` seconds; returns the waits the pacer asked for.
std::vector<double> run(app::FramePacer& p, int frames, double work, bool shown, double& now) {
  std::vector<double> waits;
  for (int i = 0; i < frames; ++i) {
    now += work;
    const double w = p.afterFrame(now, shown);
    waits.push_back(w);
    now += w;
  }
  return waits;
}

struct PaceCase {
  const char* what;
  int displayHz, capHz;
  bool vsync, shown;
  double work;       // seconds of each frame's own work
  double wantPeriod; // seconds from one frame's start to the next, once settled
};

class Pacing : public testing::TestWithParam<PaceCase> {};

TEST_P(Pacing, HoldsTheRate) {
  const PaceCase& c = GetParam();
  app::FramePacer p(c.displayHz, c.capHz, c.vsync);
  double now = 100;
  run(p, 2 * app::FramePacer::kJudgeFrames, c.work, c.shown, now);  // settle, judge vsync
  const double start = now;
  const int frames = 30;
  run(p, frames, c.work, c.shown, now);
  EXPECT_NEAR((now - start) / frames, c.wantPeriod, 1e-9) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pacing,
    testing::Values(
        // The swap waited for the display (frames take a period): nothing to add.
        PaceCase{"vsync honoured", 60, 0, true, true, kHz60, kHz60},
        // Swap interval refused: the pacer holds 60 Hz itself.
        PaceCase{"vsync refused", 60, 0, false, true, 0.002, kHz60},
        // Asked for and taken, but frames come at once (Xvfb): found out, then held.
        PaceCase{"vsync not honoured", 60, 0, true, true, 0.002, kHz60},
        // Still frames are neither drawn nor swapped, so nothing but the pacer waits.
        PaceCase{"still frames", 60, 0, true, false, 0.0001, kHz60},
        PaceCase{"30 Hz chosen", 60, 30, false, true, 0.002, 1.0 / 30},
        PaceCase{"30 Hz on a display that waits", 60, 30, true, true, kHz60, 1.0 / 30},
        // A cap above the display's rate is the display's rate; an unknown display is 60.
        PaceCase{"cap above a 50 Hz display", 50, 60, false, true, 0.002, 1.0 / 50},
        PaceCase{"display rate unknown", 0, 0, false, true, 0.002, kHz60},
        // Frames slower than the period: no waiting, and no rush to catch up later.
        PaceCase{"slow frames", 60, 0, false, true, 0.025, 0.025}),
    [](const testing::TestParamInfo<PaceCase>& i) {
      std::string n = i.param.what;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(Pacing, TrustsVsyncOnlyWhileFramesShowIt) {
  app::FramePacer honoured(60, 0, true), ignored(60, 0, true);
  double a = 0, b = 0;
  run(honoured, 3 * app::FramePacer::kJudgeFrames, kHz60, true, a);
  run(ignored, 3 * app::FramePacer::kJudgeFrames, 0.001, true, b);
  EXPECT_TRUE(honoured.trustsVsync());
  EXPECT_FALSE(ignored.trustsVsync());
}

TEST(Pacing, AfterAStallTheNextFrameIsNotHurried) {
  app::FramePacer p(60, 0, false);
  double now = 0;
  run(p, 10, 0.002, true, now);
  now += 0.5;  // the window was dragged
  const std::vector<double> waits = run(p, 3, 0.002, true, now);
  // The frames after the stall are held to the rate again, not run back to back.
  EXPECT_NEAR(waits[1], kHz60 - 0.002, 1e-9);
  EXPECT_NEAR(waits[2], kHz60 - 0.002, 1e-9);
}

}  // namespace
