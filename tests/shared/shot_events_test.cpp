// The typed facts of each throw, from real throws by touch on the real court: every
// spot's scoring throw and a miss, what the listeners are told and in what order, and
// the two kinds of ball as the rules name them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shared/court_plan.h"
#include "hoop/through_hoop.h"
#include "shared/shot_events.h"
#include "support/touch_throw.h"

namespace {

struct Recorder : shot::Listener {
  std::vector<std::string> seen;  // "ready 3 ordinary", "launch 3", "rim", "basket clean", ...
  std::vector<shot::BallKind> kinds;
  void readied(const shot::Ready& e) override {
    seen.push_back("ready " + std::to_string(e.shooter));
    kinds.push_back(e.kind);
  }
  void launched(const shot::Launch& e) override {
    seen.push_back("launch " + std::to_string(e.flight.shooter));
    kinds.push_back(e.flight.kind);
  }
  void touched(const shot::Touch& e) override {
    seen.push_back(e.surface == shot::Surface::Rim ? "rim" : e.surface == shot::Surface::Board ? "board" : "other");
  }
  void basket(const shot::Basket& e) override {
    seen.push_back(e.flight.touched ? "basket off something" : "basket clean");
    kinds.push_back(e.flight.kind);
  }
  void landed(const shot::Landing& e) override {
    seen.push_back(std::string(e.first ? "land" : "bounce") + (e.flight.scored ? " scored" : ""));
  }
  size_t count(const std::string& s) const { return size_t(std::count(seen.begin(), seen.end(), s)); }
  long at(const std::string& prefix) const {
    for (size_t i = 0; i < seen.size(); ++i)
      if (seen[i].rfind(prefix, 0) == 0) return long(i);
    return -1;
  }
};

}  // namespace

TEST(ShotEvents, EachSpotsScoringThrowIsOneLaunchOneBasketAndLandingsAfterIt) {
  for (const plan::ScoringShot& shot : plan::kScoringShots) {
    SCOPED_TRACE(shot.shooter);
    ThroughHoop::hitCount = 0;
    Recorder r;
    const court::TouchThrow t{shot.shooter, int(shot.hold.middle() / court::kGameDt), shot.direction.middle()};
    const court::TouchResult res = court::throwByTouch(t);
    ASSERT_TRUE(res.scored);
    EXPECT_EQ(r.count("launch " + std::to_string(shot.shooter)), 1u);
    const long launch = r.at("launch"), basket = r.at("basket");
    ASSERT_GE(basket, 0);
    EXPECT_LT(launch, basket);
    // Clean only when nothing was touched between the throw and the basket.
    const bool touchedFirst = r.at("rim") >= 0 && r.at("rim") < basket;
    EXPECT_EQ(r.seen[size_t(basket)], touchedFirst ? "basket off something" : "basket clean");
    EXPECT_EQ(res.touchedRim, r.at("rim") >= 0);
    for (shot::BallKind k : r.kinds) EXPECT_EQ(k, shot::BallKind::Ordinary);
    const long land = r.at("land");
    if (land >= 0) {
      EXPECT_EQ(r.seen[size_t(land)], "land scored");
    }
  }
}

TEST(ShotEvents, AMissLandsOnceFirstAndTheFireBallIsToldByKind) {
  const plan::ScoringShot& s4 = plan::scoringShot(4);
  {
    Recorder r;
    // Spot 4's throw with a flick instead of full power falls far short.
    court::Options o;
    o.dt = court::kGameDt;
    const court::TouchThrow t{4, 10, s4.direction.middle()};
    court::Court c("PlayMode", court::touchScript(t), o);
    c.run(1);
    NewBall& n = c.the<NewBall>();
    ASSERT_TRUE(court::drawShooter(n, 4));
    c.run(300);
    EXPECT_EQ(r.count("launch 4"), 1u);
    EXPECT_EQ(r.at("basket"), -1);
    EXPECT_EQ(r.count("land"), 1u);
    EXPECT_LT(r.at("launch"), r.at("land"));
  }
  {
    court::Court c("PlayMode");
    c.run(1);
    Recorder r;
    NewBall& n = c.the<NewBall>();
    NewBall::tempBasketBall = c.the<ThroughHoop>().flameBall;
    n.UpdatePlayerPos();
    ASSERT_EQ(court::ballOf(n, n.shootBall)->name(), "Flameball(Clone)");
    ASSERT_TRUE(n.shoot(n.shootBall));
    ASSERT_EQ(r.kinds.size(), 2u);  // readied, launched
    EXPECT_EQ(r.kinds[0], shot::BallKind::Fire);
    EXPECT_EQ(r.kinds[1], shot::BallKind::Fire);
    NewBall::tempBasketBall = c.the<ThroughHoop>().basketBall;
  }
}
