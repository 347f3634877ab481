// A player who follows the README's scoring table by hand: for each spot, holds for the
// middle of the stated band and swipes in the middle of the stated direction, by touch,
// on the real timed court. Every spot scores.
#include <gtest/gtest.h>

#include <cmath>

#include "shared/court_plan.h"
#include "support/touch_throw.h"

namespace {

class HandTiming : public testing::TestWithParam<int> {};

TEST_P(HandTiming, TheMiddleOfTheStatedBandAndWedgeScores) {
  const plan::ScoringShot& shot = plan::scoringShot(GetParam());
  const int hold = int(std::lround(shot.hold.middle() / court::kGameDt));
  const court::TouchResult r = court::throwByTouch({shot.shooter, hold, shot.direction.middle()});
  ASSERT_TRUE(r.thrown);
  EXPECT_TRUE(r.scored) << "held " << shot.hold.middle() << " s, swiped " << shot.direction.middle()
                        << " degrees left of straight up";
}

INSTANTIATE_TEST_SUITE_P(Spots, HandTiming, testing::Range(1, 6), [](const auto& info) {
  return "Spot" + std::to_string(info.param);
});

}  // namespace
