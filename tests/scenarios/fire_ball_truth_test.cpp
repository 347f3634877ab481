// The fire ball's feedback never contradicts the score, played through real touches on
// the real timed court and checked in every frame: the call and the flames only while a
// fire ball is in a shooter's hands or in the air, each pop-up the points its ball just
// scored, and the meter's caption, the call and the streak's count agreeing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hoop/through_hoop.h"
#include "match/score.h"
#include "match/shot_feedback.h"
#include "match/streak_meter.h"
#include "platform/gui/gui.h"
#include "platform/physics/physics.h"
#include "platform/core/transform.h"
#include "support/plan_throw.h"

namespace {

using court::Court;

constexpr float kDt = 1.f / 60.f;

std::vector<std::string> texts(Court& c) {
  std::vector<std::string> out;
  for (const auto& d : c.e().gui().drawList())
    if (d.kind == eng::gui::DrawKind::Label && d.style->name.rfind("feedback", 0) == 0) out.emplace_back(d.text);
  return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// Plays on frame by frame, checking every frame; remembers what each basket scored.
struct Checker {
  Court& c;
  std::vector<std::pair<int, int>> gains;  // (frame, points) of each rise of the score
  int lastScore = Score::score;
  int calls = 0;  // frames that showed the call

  void frame() {
    c.run(1);
    if (Score::score != lastScore) gains.push_back({c.frameCount(), Score::score - lastScore});
    lastScore = Score::score;
    const std::vector<std::string> t = texts(c);
    const bool fire = fireBallOnCourt();
    SCOPED_TRACE("frame " + std::to_string(c.frameCount()));
    // The call and the meter's flames only with a fire ball in play, and then the meter says so.
    if (has(t, "FIRE BALL!")) {
      ++calls;
      EXPECT_TRUE(fire);
    }
    EXPECT_EQ(StreakMeter::onFire(), fire);
    EXPECT_EQ(has(t, "FIRE BALL: 5 points a basket"), fire);
    // A count towards the fire ball only when no fire ball is in play or next.
    const int lit = ThroughHoop::hitCount % 5;
    const bool next = !fire && NewBall::tempBasketBall == c.the<ThroughHoop>().flameBall;
    EXPECT_EQ(has(t, "the next ball is a fire ball"), next);
    if (!fire && !next && lit > 0) {
      EXPECT_TRUE(has(t, std::to_string(5 - lit) + " more for a fire ball"));
    }
    // Each pop-up shows what a basket of the last moments scored.
    for (const auto& [score, label] : {std::pair{1, "+1"}, std::pair{5, "+5"}})
      if (has(t, label)) {
        const int points = score;  // clang 14 captures no structured binding in a lambda
        const bool recent = std::any_of(gains.begin(), gains.end(), [&](const auto& g) {
          return g.second == points && c.frameCount() - g.first <= int(ShotFeedback::lifetime(ShotFeedback::Kind::Basket) / kDt) + 1;
        });
        EXPECT_TRUE(recent) << label;
      }
  }
  // Seen from the court itself: a ball that still carries the fire ball's name (one that
  // scored is renamed) and has not come down to the floor.
  std::vector<const eng::GameObject*> landed;
  bool fireBallOnCourt() {
    bool any = false;
    for (const auto& o : c.e().objects()) {
      if (o->destroyed() || o->name() != "Flameball(Clone)") continue;
      if (o->transform().position().y < 0.2f && !o->transform().parent()) landed.push_back(o.get());
      any = any || std::find(landed.begin(), landed.end(), o.get()) == landed.end();
    }
    return any;
  }
  void run(int frames) {
    for (int i = 0; i < frames && !::testing::Test::HasFatalFailure(); ++i) frame();
  }
  // Until the ball has begun to fall, as a player racing the clock starts the next swipe.
  void untilFalling(const eng::ObjRef& ball) {
    for (int i = 0; i < 300 && ball && ball->getComponent<eng::Rigidbody>()->velocity().y >= 0.f; ++i) frame();
  }
};

class FireBallTruth : public ::testing::Test {
 protected:
  void SetUp() override {
    ThroughHoop::hitCount = 4;  // four baskets of a streak so far
    Score::score = 0;
  }
};

}  // namespace

// The fifth basket drops while the next ball, an ordinary one, is already in hand: that
// ball's basket ends the fire before it began. No call, no flames, "+1".
TEST_F(FireBallTruth, AnOrdinaryBallInHandWhenTheFifthBasketDropsIsNeverCalledAFireBall) {
  Court c("PlayMode", "", {.dt = kDt, .seed = 4});
  c.run(1);
  c.the<ThroughHoop>().StartTimer();
  Checker k{c};
  eng::ObjRef fifth = court::throwByPlan(c, true, kDt, [&] { k.frame(); });
  ASSERT_TRUE(fifth);
  k.untilFalling(fifth);
  eng::ObjRef next = court::throwByPlan(c, true, kDt, [&] { k.frame(); });  // readied before the fifth went in
  ASSERT_TRUE(next);
  EXPECT_EQ(next->name(), "Basketball(Clone)");
  k.run(int(4.f / kDt));
  ASSERT_EQ(k.gains.size(), 2u);
  EXPECT_EQ(k.gains[0].second, 1);
  EXPECT_EQ(k.gains[1].second, 1);
  EXPECT_EQ(ThroughHoop::hitCount, 6);
  EXPECT_EQ(k.calls, 0);
  EXPECT_TRUE(c.records({"audio", "oneshot fireStart"}).empty());
}

// The fifth basket goes in before the next swipe: the ball readied is a fire ball, called
// as soon as it is in hand, burning until its basket, which shows "+5".
TEST_F(FireBallTruth, AFireBallInHandIsCalledAndItsBasketShowsPlusFive) {
  Court c("PlayMode", "", {.dt = kDt, .seed = 4});
  c.run(1);
  c.the<ThroughHoop>().StartTimer();
  Checker k{c};
  ASSERT_TRUE(court::throwByPlan(c, true, kDt, [&] { k.frame(); }));
  k.run(int(2.5f / kDt));
  ASSERT_EQ(k.gains.size(), 1u);
  EXPECT_EQ(k.calls, 0);  // the next ball will be a fire ball; none is in play yet
  eng::ObjRef fire = court::throwByPlan(c, true, kDt, [&] { k.frame(); });
  ASSERT_TRUE(fire);
  EXPECT_EQ(fire->name(), "Flameball(Clone)");
  EXPECT_EQ(c.records({"audio", "oneshot fireStart"}).size(), 1u);
  k.run(int(4.f / kDt));
  ASSERT_EQ(k.gains.size(), 2u);
  EXPECT_EQ(k.gains[1].second, 5);
  EXPECT_GT(k.calls, 0);
}
