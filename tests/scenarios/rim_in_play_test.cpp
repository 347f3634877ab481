// The rim decides throws: on the match court some planned throws go in off it and some
// near misses rattle out, and on the turn-taking courts the wide soft rim lets in throws
// that the tight springy one throws back out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "shared/court_plan.h"
#include "support/touch_throw.h"

namespace {

struct Case {
  const char* scene;
  int shooter;
  float direction;  // degrees left of straight up; the hold is the plan's
  bool scored, touchedRim;
};

const Case kCases[] = {
    // The planned throws of spots 3, 4 and 5 clip the match ring and still drop; spot 2's
    // drops clean.
    {"PlayMode", 2, 0.f, true, false},
    {"PlayMode", 3, 77.5f, true, true},
    {"PlayMode", 4, 0.f, true, true},
    {"PlayMode", 5, 77.5f, true, true},
    {"VsModeL2", 3, 77.5f, true, true},
    // Slanting down instead of flat, spot 3's throw hits the ring and stays out.
    {"PlayMode", 3, 127.5f, false, true},
    // Level 1's wide soft ring takes spots 2 and 4's throws cleanly (spot 3's still clips
    // it and drops); level 3's tight springy one throws spots 3, 4 and 5 back out, and
    // spot 2's clean one now clips it on the way in.
    {"VsModeL1", 2, 0.f, true, false},
    {"VsModeL1", 3, 77.5f, true, true},
    {"VsModeL1", 4, 0.f, true, false},
    {"VsModeL3", 2, 0.f, true, true},
    {"VsModeL3", 3, 77.5f, false, true},
    {"VsModeL3", 4, 0.f, false, true},
    {"VsModeL3", 5, 77.5f, false, true},
};

class RimInPlay : public testing::TestWithParam<Case> {};

TEST_P(RimInPlay, TheRimDecidesTheThrow) {
  const Case& tc = GetParam();
  const plan::ScoringShot& shot = plan::scoringShot(tc.shooter);
  const int hold = int(std::lround(shot.hold.middle() / court::kGameDt));
  const court::TouchResult r = court::throwByTouch({tc.shooter, hold, tc.direction}, tc.scene);
  ASSERT_TRUE(r.thrown);
  EXPECT_EQ(r.scored, tc.scored);
  EXPECT_EQ(r.touchedRim, tc.touchedRim);
}

INSTANTIATE_TEST_SUITE_P(Courts, RimInPlay, testing::ValuesIn(kCases), [](const auto& info) {
  const Case& c = info.param;
  return std::string(c.scene) + "Spot" + std::to_string(c.shooter) + "Swipe" + std::to_string(int(c.direction));
});

}  // namespace
