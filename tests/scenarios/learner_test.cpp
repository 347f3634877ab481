// A player who knows nothing of the court and learns only from what the screen tells it:
// it reads the state the page is given (the hint on screen, the miss cue, the score, who
// is up, the power bar's marks and fill), never the court's plan, and throws by touch. It
// must score from every spot within its first 30 throws.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "hoop/through_hoop.h"
#include "match/score.h"
#include "match/spot_hint.h"
#include "shared/court_plan.h"
#include "shared/shot_events.h"
#include "shooting/powerbar.h"
#include "support/court.h"
#include "support/launcher_view.h"

namespace {

using court::Court;

constexpr float kDt = 1.f / 60.f;
const eng::Vec2 kStart(640.f, 300.f);

// The swipes it knows, left to right on screen, as lift points from the touch's start.
const std::array<const char*, 5> kSwipes{"swipe flat to the left", "swipe down and to the left", "swipe straight up",
                                         "swipe down and to the right", "swipe flat to the right"};
const std::array<eng::Vec2, 5> kLifts{eng::Vec2(-100, 20), eng::Vec2(-100, -70), eng::Vec2(0, 100),
                                      eng::Vec2(100, -70), eng::Vec2(100, 20)};
// Where to lift on the bar: before its first mark, between marks, past the last.
const std::array<const char*, 4> kLiftWords{"lift before the first mark", "lift between the first and second marks",
                                            "lift between the second and third marks", "lift past the third mark"};

struct Guess {
  int swipe = 2;  // straight up: the first hint names no direction
  int band = 1;   // between the first two marks: a middling throw
};

struct Learner {
  Court& c;
  std::map<int, Guess> guesses;
  std::map<int, bool> scoredFrom;
  int throws = 0;

  nlohmann::json state() { return nlohmann::json::parse(app::stateJson(c.e(), true)); }

  // Where on the bar to stop for a band, from the marks the bar draws.
  float aim(int band) {
    const auto& m = Powerbar::kMarks;
    const float top = c.the<Powerbar>().fullPower;
    const float edges[] = {0.f, m[0], m[1], m[2], top};
    return band == 3 ? 0.5f * (m[2] + top) : 0.5f * (edges[band] + edges[band + 1]);
  }

  void readHint(int spot) {
    const nlohmann::json s = state();
    if (s["feedback"]["hintSpot"] != spot) return;
    const std::string line = s["feedback"]["hint"][1];
    Guess& g = guesses[spot];
    for (size_t i = 0; i < kSwipes.size(); ++i)
      if (line.find(kSwipes[i]) != std::string::npos) g.swipe = int(i);
    for (size_t i = 0; i < kLiftWords.size(); ++i)
      if (line.find(kLiftWords[i]) != std::string::npos) g.band = int(i);
  }

  // One throw; true if it scored.
  bool throwOnce() {
    auto at = [&](int frames) { return double(c.e().unscaledTime()) + (double(frames) - 0.5) * kDt; };
    NewBall& n = c.the<NewBall>();
    c.script(court::touchLine(at(1), 1, "began", kStart) + court::touchLine(at(2), 1, "moved", kStart + eng::Vec2(0, 80)));
    for (int i = 0; i < 10 && !n.isPlayerAimed; ++i) c.run(1);
    const int spot = state()["nextShot"]["shooter"];  // the figure on court
    readHint(spot);
    const Guess g = guesses[spot];
    const Powerbar& bar = c.the<Powerbar>();
    const eng::Vec2 lift = kStart + kLifts[size_t(g.swipe)];
    c.script(court::touchLine(at(1), 1, "moved", lift));
    c.run(1);
    while (bar.thePower < aim(g.band) && bar.thePower < bar.fullPower) c.run(1);
    c.script(court::touchLine(at(1), 1, "ended", lift));
    const int score = Score::score, misses = state()["feedback"]["misses"];
    c.run(2);
    ++throws;
    for (int i = 0; i < int(6.f / kDt); ++i) {
      c.run(1);
      if (Score::score != score) {
        scoredFrom[spot] = true;
        return true;
      }
      if (state()["feedback"]["misses"] != misses) break;
    }
    readHint(spot);
    learn(spot, state()["feedback"]["miss"]);
    c.run(30);  // a moment to see it land
    return false;
  }

  void learn(int spot, const std::string& miss) {
    Guess& g = guesses[spot];
    if (miss.find("short") != std::string::npos && g.band < 3) ++g.band;
    if (miss.find("long") != std::string::npos && g.band > 0) --g.band;
    if (miss.find("wide left") != std::string::npos && g.swipe < 4) ++g.swipe;
    if (miss.find("wide right") != std::string::npos && g.swipe > 0) --g.swipe;
  }
};

}  // namespace

// A few matches, each with its own draw of shooters.
class LearnerMatch : public testing::TestWithParam<std::uint32_t> {};

TEST_P(LearnerMatch, ScoresFromEverySpotWithinItsFirstThirtyThrows) {
  ThroughHoop::hitCount = 0;
  Score::score = 0;
  Court c("PlayMode", "", {.dt = kDt, .seed = GetParam()});
  c.run(30);
  Learner l{c};
  std::map<int, int> throwsFrom;
  while (l.throws < 30 && l.scoredFrom.size() < 5) {
    const int before = l.throws;
    l.throwOnce();
    ASSERT_EQ(l.throws, before + 1);
  }
  EXPECT_EQ(l.scoredFrom.size(), 5u) << "after " << l.throws << " throws";
  std::printf("learner: scored from every spot after %d throws\n", l.throws);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LearnerMatch, testing::Values(1u, 2u, 7u, 11u), [](const auto& info) {
  return "Seed" + std::to_string(info.param);
});

// The spot hint comes after two misses in a row from a spot, the next time it is up, once;
// and never again for a spot that has scored, in this match or a later one.
TEST(SpotHintShown, AfterTwoMissesInARowUntilTheSpotHasScored) {
  const std::string prefs = court::makeTempDir() + "/prefs.sqlite";
  auto missFrom = [](SpotHint& h, int k) {
    shot::Flight f{.shooter = k};
    h.landed({f, true});
  };
  {
    Court c("PlayMode", "", {.dt = kDt, .prefsPath = prefs});
    c.run(2);
    SpotHint& h = c.the<SpotHint>();
    NewBall& n = c.the<NewBall>();
    missFrom(h, 3);
    ASSERT_TRUE(court::drawShooter(n, 3));
    EXPECT_TRUE(h.text().empty());  // one miss is not enough
    missFrom(h, 3);
    ASSERT_TRUE(court::drawShooter(n, 3));
    EXPECT_EQ(h.text(), plan::hintFor(plan::scoringShot(3)));
    EXPECT_EQ(h.spot(), 3);
    c.run(int(SpotHint::kShowFor / kDt) + 2);
    EXPECT_TRUE(h.text().empty());
    ASSERT_TRUE(court::drawShooter(n, 3));
    EXPECT_TRUE(h.text().empty());  // shown once
    shot::Flight in{.shooter = 3};
    h.basket({in, 5.f});
  }
  Court c("PlayMode", "", {.dt = kDt, .prefsPath = prefs});
  c.run(2);
  SpotHint& h = c.the<SpotHint>();
  for (int i = 0; i < 3; ++i) missFrom(h, 3);
  ASSERT_TRUE(court::drawShooter(c.the<NewBall>(), 3));
  EXPECT_TRUE(h.text().empty());
}
