// How to score from each spot, checked with the real timed court and its physics: every
// shooter throws with every power band and sideways band, and the ball either drops
// through the ring or misses exactly as the table says.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "shared/court_plan.h"
#include "support/court.h"
#include "support/launcher_view.h"
#include "support/touch_throw.h"
#include "match/score.h"
#include "match/streak_meter.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/render/frame.h"
#include "platform/sdl/gl/scene_pass.h"
#include "shooting/new_ball.h"

namespace {

constexpr std::array<float, 4> kPowers{-0.9f, 0.f, 0.75f, 1.5f};
constexpr std::array<float, 7> kSwipes{-1.2f, -0.8f, -0.3f, 0.f, 0.3f, 0.8f, 1.2f};

// Rows: power bands as in kPowers; columns: sideways bands as in kSwipes.
// 'S': in without touching the rim (clean, or off the board), 'r': in off the rim, 'o': off
// the rim and out, '.': a miss that never touches the rim (short, long, wide, off the board).
// Around each spot's planned throw the neighbours end on the ring: off the front or back of
// the rim, and some of them drop in after all.
using Table = std::array<const char*, 4>;
const std::array<Table, 5> kTable{{
    //       -1.2 -0.8 -0.3  0  +0.3 +0.8 +1.2
    /* 1 */ {"..rSo..", "...oo..", "...oS..", "......."},
    /* 2 */ {"...oo..", "..oSo..", "..oo...", "..o...."},
    /* 3 */ {".......", ".....or", "...oo..", "......."},
    /* 4 */ {".....SS", "..rrro.", "oSo....", "o......"},
    /* 5 */ {"..roo..", ".....or", ".......", "......."},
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
  const bool rim = !c.records({"\"Rim\" oneshot rim"}).empty();
  if (Score::score == start) return rim ? 'o' : '.';
  return rim ? 'r' : 'S';
}

std::string grid(const Table& t) {
  std::ostringstream s;
  for (size_t p = 0; p < kPowers.size(); ++p) s << "\n  power " << kPowers[p] << ": " << t[p];
  return s.str();
}

class CourtTable : public testing::TestWithParam<int> {};

TEST_P(CourtTable, EveryBandLandsAsTheTableSays) {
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

// The autoplayer and the players' guide read the plan: its throw must be a basket of the
// table, and one that a touch can make.
TEST(CourtTable, PlanNamesAScoringCellOfEachShooter) {
  for (const plan::ScoringShot& shot : plan::kScoringShots) {
    SCOPED_TRACE(shot.shooter);
    int planned = 0;
    for (size_t p = 0; p < kPowers.size(); ++p)
      for (size_t w = 0; w < kSwipes.size(); ++w)
        if (kPowers[p] == shot.speedFactor && kSwipes[w] == shot.swipeFactore) {
          const char mark = kTable[size_t(shot.shooter - 1)][p][w];
          EXPECT_TRUE(mark == 'S' || mark == 'r') << "power " << kPowers[p] << " swipe " << kSwipes[w] << ": " << mark;
          ++planned;
        }
    EXPECT_EQ(planned, 1) << "the plan names no cell of the table";
    // A touch swipe never yields +-0.3 (a sideways swipe is always more than 45 degrees off vertical).
    EXPECT_NE(std::abs(shot.swipeFactore), 0.3f);
  }
}

}  // namespace

// The window of each spot, thrown by touch with the real power bar and launcher: from the
// middle of the band the README states, the hold is lengthened and shortened a frame at a
// time and the swipe turned 2.5 degrees at a time until the ball no longer drops in.
namespace {

constexpr int kLongestHold = 120;  // 2 s: past the full bar, so full power reads as open

struct Window {
  int shooter;
  float holdFrom, holdTo;  // seconds after the drag
  bool holdOpen;           // still scoring at the longest hold tried
  float dirFrom, dirTo;    // degrees from straight up, leftward positive
  float holdWidth() const { return holdOpen ? 1e9f : holdTo - holdFrom; }
  float wedge() const { return dirTo - dirFrom; }
};

int framesFor(float seconds) { return int(std::lround(seconds / court::kGameDt)); }

Window measure(const plan::ScoringShot& shot) {
  const int k = shot.shooter;
  const float dir = shot.direction.middle();
  const int mid = framesFor(shot.hold.middle());
  auto scores = [&](int frames, float d) { return court::throwByTouch({k, frames, d}).scored; };
  Window w{k, 0, 0, false, dir, dir};
  if (!scores(mid, dir)) return w;
  int lo = mid, hi = mid;
  while (lo > 0 && scores(lo - 1, dir)) --lo;
  while (hi < kLongestHold && scores(hi + 1, dir)) ++hi;
  w.holdFrom = float(lo) * court::kGameDt;
  w.holdTo = float(hi) * court::kGameDt;
  w.holdOpen = hi == kLongestHold;
  constexpr float kStep = 2.5f;
  while (w.dirFrom - dir > -180.f && scores(mid, w.dirFrom - kStep)) w.dirFrom -= kStep;
  while (w.dirTo - dir < 180.f && scores(mid, w.dirTo + kStep)) w.dirTo += kStep;
  return w;
}

float distanceToRing(int k) {
  court::Court c("PlayMode");
  const eng::Vec3 spot = c.the<NewBall>().launchPos.at(size_t(k - 1))->transform().position();
  const eng::Vec3 ring = c.named("Rim")->transform().position();
  return glm::length(eng::Vec2(spot.x - ring.x, spot.z - ring.z));
}

}  // namespace

class SpotWindow : public testing::TestWithParam<int> {};

TEST_P(SpotWindow, IsWideEnoughToPlanAndIsTheBandTheReadmeStates) {
  const plan::ScoringShot& shot = plan::scoringShot(GetParam());
  const Window w = measure(shot);
  std::ostringstream report;
  report << std::fixed << std::setprecision(2) << "spot " << w.shooter << ": hold " << w.holdFrom << " s to "
         << w.holdTo << " s" << (w.holdOpen ? " and longer" : "") << ", swipe " << w.dirFrom << " to " << w.dirTo
         << " degrees from straight up (leftward positive)";
  std::cout << "Window of " << report.str() << "\n";
  RecordProperty("window", report.str());
  // Wide enough to plan: 300 ms of hold or a band with no end, 30 degrees of direction.
  EXPECT_TRUE(w.holdOpen || w.holdFrom == 0.f || w.holdTo - w.holdFrom >= 0.3f) << report.str();
  EXPECT_GE(w.wedge(), 30.f) << report.str();
  // The band the README states is the window, to a frame of hold and a step of direction.
  EXPECT_NEAR(w.holdFrom, shot.hold.from, court::kGameDt) << report.str();
  EXPECT_EQ(w.holdOpen, shot.hold.open) << report.str();
  if (!shot.hold.open) {
    EXPECT_NEAR(w.holdTo, shot.hold.to, court::kGameDt) << report.str();
  }
  EXPECT_NEAR(w.dirFrom, shot.direction.from, 2.5f) << report.str();
  EXPECT_NEAR(w.dirTo, shot.direction.to, 2.5f) << report.str();
}

INSTANTIATE_TEST_SUITE_P(Spots, SpotWindow, testing::Range(1, 6), [](const auto& info) {
  return "Spot" + std::to_string(info.param);
});

// With each stated band checked against the measured window, the order of difficulty
// follows from the bands: the widest swipe wedge first, then the longest hold band (open
// bands first), then the shorter shot.
TEST(CourtTable, TheSpotsAreInTheStatedOrderOfDifficulty) {
  struct Ranked {
    int shooter;
    float wedge, hold, distance;
  };
  std::vector<Ranked> ranked;
  for (const plan::ScoringShot& shot : plan::kScoringShots)
    ranked.push_back({shot.shooter, shot.direction.to - shot.direction.from,
                      shot.hold.open || shot.hold.from == 0.f ? 1e9f : shot.hold.to - shot.hold.from,
                      distanceToRing(shot.shooter)});
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.wedge != b.wedge) return a.wedge > b.wedge;
    if (a.hold != b.hold) return a.hold > b.hold;
    return a.distance < b.distance;
  });
  for (size_t i = 0; i < ranked.size(); ++i)
    EXPECT_EQ(plan::scoringShot(ranked[i].shooter).difficulty, int(i) + 1)
        << "spot " << ranked[i].shooter << " ranks number " << i + 1 << " from the easiest";
}

// The bend as the player sees it: from each spot's own camera, a flat swipe to the left
// puts the ball left of where a straight swipe puts it, and one to the right puts it
// right, all through the flight up to the ring.
namespace {

eng::Vec2 onScreen(court::Court& c, eng::Vec3 p) {
  c.e().gatherRenderFrame();
  const eng::CameraView& cam = c.e().renderFrame().camera;
  const eng::Vec4 clip = eng::cameraProjection(cam, 1280.f / 800.f) * eng::cameraView(cam) * eng::Vec4(p, 1);
  return {(clip.x / clip.w * 0.5f + 0.5f) * 1280.f, (0.5f - clip.y / clip.w * 0.5f) * 800.f};
}

// Screen x of the ball in each frame of its flight, while it is still above the ring.
std::vector<float> screenPath(const plan::ScoringShot& shot, float direction) {
  std::vector<float> xs;
  bool falling = false;
  court::throwByTouch({shot.shooter, framesFor(shot.hold.middle()), direction}, "PlayMode",
                      [&](court::Court& c, eng::GameObject& ball) {
                        const eng::Vec3 p = ball.transform().position();
                        const float vy = ball.getComponent<eng::Rigidbody>()->velocity().y;
                        falling = falling || vy < 0.f;
                        if (!(falling && p.y < 3.05f)) xs.push_back(onScreen(c, p).x);
                      });
  return xs;
}

}  // namespace

TEST(CourtTable, FromEverySpotsCameraASwipeBendsTheBallTheWayItWent) {
  constexpr float kFlatLeft = 77.5f, kFlatRight = -77.5f;
  std::ostringstream report;
  report << std::fixed << std::setprecision(0);
  for (const plan::ScoringShot& shot : plan::kScoringShots) {
    SCOPED_TRACE(shot.shooter);
    const std::vector<float> left = screenPath(shot, kFlatLeft);
    const std::vector<float> straight = screenPath(shot, 0.f);
    const std::vector<float> right = screenPath(shot, kFlatRight);
    const size_t n = std::min({left.size(), straight.size(), right.size()});
    ASSERT_GT(n, 20u) << "the flight is too short to see";
    // From a few frames in (they all start in the shooter's hands) to the ring.
    for (size_t f = 6; f < n; ++f) {
      EXPECT_LT(left[f], straight[f]) << "frame " << f << " of the flight";
      EXPECT_GT(right[f], straight[f]) << "frame " << f << " of the flight";
    }
    const size_t last = n - 1;
    EXPECT_GT(straight[last] - left[last], 40.f);
    EXPECT_GT(right[last] - straight[last], 40.f);
    report << "\n  spot " << shot.shooter << ": at the ring the ball is at x " << left[last] << " after a swipe to the left, "
           << straight[last] << " after a straight one, " << right[last] << " after one to the right";
  }
  std::cout << "On screen, 1280 wide:" << report.str() << "\n";
  RecordProperty("bend", report.str());
}

// The ball stays in sight over the whole flight: from each spot's camera, no throw of any
// power, straight or bent hard, passes behind the streak meter at the top of the screen.
TEST(CourtTable, NoThrowPassesBehindTheStreakMeter) {
  const eng::Rect meter = StreakMeter::area();
  constexpr float kBall = 12.f;  // the ball's radius on screen, and a little more
  std::ostringstream report;
  report << std::fixed << std::setprecision(0);
  for (int k = 1; k <= 5; ++k)
    for (const plan::GestureBand& hold : {plan::kFlick, plan::kMedium, plan::holdBand(2), plan::kFull})
      for (float direction : {77.5f, 0.f, -77.5f}) {
        float top = 800.f;
        court::throwByTouch({k, framesFor(hold.middle()), direction}, "PlayMode",
                            [&](court::Court& c, eng::GameObject& ball) {
                              const eng::Vec2 p = onScreen(c, ball.transform().position());
                              top = std::min(top, p.y);
                              EXPECT_FALSE(p.x > meter.x - kBall && p.x < meter.x + meter.width + kBall &&
                                           p.y > meter.y - kBall && p.y < meter.y + meter.height + kBall)
                                  << "spot " << k << ", hold " << hold.middle() << " s, swipe " << direction
                                  << ": the ball is behind the meter at (" << p.x << ", " << p.y << ")";
                            });
        report << " " << top;
      }
  std::cout << "Highest point of each throw on screen (y of 800):" << report.str() << "\n";
}
