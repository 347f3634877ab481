// Practice judged ball by ball, played through real touches on the real limited-balls
// court: a ball still bouncing when the next is thrown is not charged for that throw, two
// balls in the air are judged each by itself, and the MISS cue shows once for each ball
// charged, in the frame the count of balls goes down, and never for a basket.
#include <gtest/gtest.h>

#include <string>

#include "shared/court_plan.h"
#include "hoop/ball_drop_sound.h"
#include "hoop/through_hoop.h"
#include "match/score.h"
#include "shared/shot_events.h"
#include "shared/gesture.h"
#include "support/court.h"
#include "support/launcher_view.h"
#include "support/plan_throw.h"

namespace {

using court::Court;

constexpr float kDt = 1.f / 60.f;

eng::ObjRef throwNow(Court& c, bool score) { return court::throwByPlan(c, score, kDt); }

struct Watch : shot::Listener {
  int firstLandings = 0, baskets = 0;
  void landed(const shot::Landing& e) override { firstLandings += e.first; }
  void basket(const shot::Basket&) override { ++baskets; }
};

int missCues(const Court& c) { return int(c.records({"audio", "\"Cues\"", "oneshot missCue"}).size()); }

// Runs until every ball on court has landed and lies still, checking in every frame that
// the MISS cues heard so far are the balls charged so far.
void settle(Court& c, int frames) {
  const BallDropSound& floor = c.the<BallDropSound>();
  for (int i = 0; i < frames; ++i) {
    c.run(1);
    ASSERT_EQ(missCues(c), floor.missedBalls) << "frame " << c.frameCount();
    ASSERT_EQ(Score::ballsLeft, floor.totalBalls - floor.missedBalls);
  }
}

class PracticeJudging : public ::testing::Test {
 protected:
  void SetUp() override {
    ThroughHoop::hitCount = 0;
    Score::score = 0;
    BallDropSound::isNewBallShoot = false;
  }
};

}  // namespace

// Seed 1: a basket, and the next basket thrown while the first ball still bounces. Judged
// by the score, the first ball's next bounce found the score unchanged since its own
// landing and the new throw's flag up, and cost a ball: two baskets, BALLS 9.
TEST_F(PracticeJudging, ABasketThrownWhileTheLastBallStillBouncesCostsNoBall) {
  Court c("ArcadeMode", "", {.dt = kDt, .seed = 1});
  c.run(1);
  Watch w;
  const BallDropSound& floor = c.the<BallDropSound>();
  eng::ObjRef first = throwNow(c, true);
  ASSERT_TRUE(first);
  // Until the first ball has landed, been judged, and bounces on.
  for (int i = 0; i < 600 && w.firstLandings == 0; ++i) c.run(1);
  ASSERT_EQ(w.firstLandings, 1);
  settle(c, int(0.35f / kDt));
  ASSERT_TRUE(first);
  eng::ObjRef second = throwNow(c, true);
  ASSERT_TRUE(second);
  settle(c, int(4.f / kDt));
  EXPECT_EQ(w.baskets, 2);
  EXPECT_EQ(Score::score, 2);
  EXPECT_EQ(floor.missedBalls, 0);
  EXPECT_EQ(Score::ballsLeft, floor.totalBalls);
  EXPECT_EQ(missCues(c), 0);
}

TEST_F(PracticeJudging, TwoBallsInTheAirAreChargedEachForItsOwnMiss) {
  struct Case {
    bool firstScores, secondScores;
  };
  const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::to_string(tc.firstScores) + std::to_string(tc.secondScores));
    ThroughHoop::hitCount = 0;
    Score::score = 0;
    Court c("ArcadeMode", "", {.dt = kDt, .seed = 2});
    c.run(1);
    Watch w;
    const BallDropSound& floor = c.the<BallDropSound>();
    ASSERT_TRUE(throwNow(c, tc.firstScores));
    ASSERT_EQ(w.firstLandings, 0);  // the second leaves the hand with the first in the air
    ASSERT_TRUE(throwNow(c, tc.secondScores));
    settle(c, int(4.f / kDt));
    const int baskets = int(tc.firstScores) + int(tc.secondScores);
    EXPECT_EQ(w.baskets, baskets);
    EXPECT_EQ(Score::score, baskets);
    EXPECT_EQ(floor.missedBalls, 2 - baskets);
    EXPECT_EQ(missCues(c), 2 - baskets);
  }
}
