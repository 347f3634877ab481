// How to score from each spot, checked with the real timed court and its physics: every
// shooter throws with every power band and sideways band, and the ball either drops
// through the ring or misses exactly as the table says.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>

#include "app/shot_plan.h"
#include "support/court.h"
#include "support/launcher_view.h"
#include "match/score.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "shooting/new_ball.h"

namespace {

constexpr std::array<float, 4> kPowers{-0.9f, 0.f, 0.75f, 1.5f};
constexpr std::array<float, 7> kSwipes{-1.2f, -0.8f, -0.3f, 0.f, 0.3f, 0.8f, 1.2f};

// Rows: power bands as in kPowers; columns: sideways bands as in kSwipes.
// 'S': a clean swish through the ring, '.': a miss (short, long, wide, or off the rim and
// out); a throw that went in off the rim would read 'r'.
using Table = std::array<const char*, 4>;
const std::array<Table, 5> kTable{{
    //       -1.2 -0.8 -0.3  0  +0.3 +0.8 +1.2
    /* 1 */ {".......", ".......", "...S...", "......."},
    /* 2 */ {"...S...", ".......", ".......", "......."},
    /* 3 */ {".......", ".......", ".......", ".....S."},
    /* 4 */ {".......", "...S...", ".......", "......."},
    /* 5 */ {".......", ".......", "......S", "......."},
}};

constexpr float kDt = 1.f / 60.f;  // the game's own frame time

// Readies shooter k on a fresh timed court, throws with the given bands and plays on until
// the ball has landed; the table's mark for what it did.
char throwOnce(int k, float power, float swipe) {
  court::Options o;
  o.dt = kDt;
  court::Court c("PlayMode", "", o);
  c.run(1);  // scene start draws a shooter
  NewBall& launcher = c.the<NewBall>();
  if (!court::drawShooter(launcher, k)) {
    ADD_FAILURE() << "shooter " << k << " never came up";
    return '?';
  }
  // Every draw readied a ball; only the thrower's may stay, or it would collide with them.
  eng::GameObject* ball = court::ballOf(launcher, k).get();
  for (const auto& o : c.e().objects())
    if (o.get() != ball && o->getComponent<eng::Rigidbody>()) c.e().destroy(*o);
  NewBall::speedFactor = power;
  NewBall::swipeFactore = swipe;
  EXPECT_TRUE(launcher.gameObject().sendMessage("ShootBall" + std::to_string(k)));
  const int start = Score::score;
  for (int f = 0; f < int(5.f / kDt) && c.records({"\"Floor\" oneshot thud"}).empty(); ++f) c.run(1);
  EXPECT_FALSE(c.records({"\"Floor\" oneshot thud"}).empty()) << "the ball never landed";
  if (Score::score == start) return '.';
  return c.records({"\"Rim\" oneshot rim"}).empty() ? 'S' : 'r';
}

std::string grid(const Table& t) {
  std::ostringstream s;
  for (size_t p = 0; p < kPowers.size(); ++p) s << "\n  power " << kPowers[p] << ": " << t[p];
  return s.str();
}

class CourtTable : public testing::TestWithParam<int> {};

TEST_P(CourtTable, OneBandScoresFromTheSpotAndEveryOtherMisses) {
  const int k = GetParam();
  std::array<std::string, 4> rows;
  for (size_t p = 0; p < kPowers.size(); ++p)
    for (float swipe : kSwipes) rows[p] += throwOnce(k, kPowers[p], swipe);
  const Table got{rows[0].c_str(), rows[1].c_str(), rows[2].c_str(), rows[3].c_str()};
  for (size_t p = 0; p < kPowers.size(); ++p)
    EXPECT_EQ(rows[p], kTable[size_t(k - 1)][p]) << "shooter " << k << " threw:" << grid(got);
}

INSTANTIATE_TEST_SUITE_P(Shooters, CourtTable, testing::Range(1, 6), [](const auto& info) {
  return "Shooter" + std::to_string(info.param);
});

// The autoplayer and the players' guide read the plan; it must be the table's one basket.
TEST(CourtTable, PlanNamesTheScoringCellOfEachShooter) {
  for (const app::ScoringShot& shot : app::kScoringShots) {
    SCOPED_TRACE(shot.shooter);
    int baskets = 0;
    for (size_t p = 0; p < kPowers.size(); ++p)
      for (size_t w = 0; w < kSwipes.size(); ++w) {
        const bool planned = kPowers[p] == shot.speedFactor && kSwipes[w] == shot.swipeFactore;
        const bool scored = kTable[size_t(shot.shooter - 1)][p][w] == 'S';
        baskets += scored;
        EXPECT_EQ(scored, planned) << "power " << kPowers[p] << " swipe " << kSwipes[w];
      }
    EXPECT_EQ(baskets, 1);
    // A touch swipe never yields +-0.3 (a sideways swipe is always more than 45 degrees off vertical).
    EXPECT_NE(std::abs(shot.swipeFactore), 0.3f);
  }
}

}  // namespace
