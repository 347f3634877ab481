#pragma once
// What drops through the ring from each shooting spot, and the gesture a person makes for
// it. The spots in the court scenes were placed by running these throws backwards from the
// ring, so this table and the scene data go together: change one, re-run the court table
// test. The README's scoring table says the same in words.
#include <array>
#include <glm/vec2.hpp>
#include <stdexcept>
#include <string>

namespace app {

// A range of a gesture: seconds of hold after the drag, or degrees of swipe direction
// measured from straight up, leftward positive. `open` means the band goes on past `to`
// (full power stays full however long the finger is held).
struct GestureBand {
  float from, to;
  bool open = false;
  float middle() const { return 0.5f * (from + to); }
};

struct ScoringShot {
  int shooter;         // 1..5
  float speedFactor;   // power band: -0.9, 0, 0.75 or 1.5
  float swipeFactore;  // sideways band: 0, +-0.8 or +-1.2 (the ones a touch swipe can give)
  GestureBand hold;    // what the README tells the player to hold
  GestureBand direction;
  int difficulty;      // 1 = easiest; the README lists the spots in this order
};

// Hold after the drag (the bar fills at 130 a second): a flick lifts before 70 (from 60 to
// 70 the power keeps the flick's value), medium between 70 and 120, full from 140 on; the
// bar is full at 1.49 s.
inline constexpr GestureBand kFlick{0.f, 0.53f, false};
inline constexpr GestureBand kMedium{0.54f, 0.92f, false};
inline constexpr GestureBand kFull{1.08f, 1.92f, true};
// Direction: within 45 degrees of straight up throws straight; a swipe between 45 and 110
// degrees to the left (from a little below level to well above it) bends hard left.
inline constexpr GestureBand kStraight{-45.f, 45.f, false};
inline constexpr GestureBand kFlatLeft{45.f, 110.f, false};

inline constexpr std::array<ScoringShot, 5> kScoringShots{{
    {1, 0.f, 0.f, kMedium, kStraight, 3},
    {2, 1.5f, 0.f, kFull, kStraight, 2},
    {3, -0.9f, 1.2f, kFlick, kFlatLeft, 4},
    {4, 1.5f, 0.f, kFull, kStraight, 1},
    {5, 0.f, 1.2f, kMedium, kFlatLeft, 5},
}};

inline const ScoringShot& scoringShot(int shooter) {
  if (shooter < 1 || shooter > int(kScoringShots.size())) throw std::out_of_range("no shooter " + std::to_string(shooter));
  return kScoringShots[size_t(shooter - 1)];
}

// How a finger makes each band (the autoplayer's touches, and the browser test's), in
// pixels with the origin at the bottom-left.
// Where to stop the power bar for each band: mid-band, so a frame either way still hits it.
// The bar fills through the bands in this order.
struct PowerBand {
  float speedFactor, power;
};
inline constexpr std::array<PowerBand, 4> kPowerBands{{{-0.9f, 30.f}, {0.f, 95.f}, {0.75f, 130.f}, {1.5f, 170.f}}};

// The lift point, from the touch's start, that gives each sideways band. A leftward swipe
// bends the throw to +x; diagonal down (55 degrees off straight down) gives 0.8, level 1.2.
// Straight up is no sideways swipe at all.
struct SwipeBand {
  float swipeFactore;
  glm::vec2 slide;
};
inline constexpr std::array<SwipeBand, 5> kSwipeBands{{{0.f, {0.f, 80.f}},
                                                       {0.8f, {-100.f, -70.f}},
                                                       {-0.8f, {100.f, -70.f}},
                                                       {1.2f, {-100.f, 20.f}},
                                                       {-1.2f, {100.f, 20.f}}}};

inline constexpr glm::vec2 kDrag{0.f, 80.f};  // past both swipe thresholds in one frame

inline float powerFor(float speedFactor) {
  for (const PowerBand& b : kPowerBands)
    if (b.speedFactor == speedFactor) return b.power;
  return kPowerBands.front().power;
}

inline glm::vec2 slideFor(float swipeFactore) {
  for (const SwipeBand& b : kSwipeBands)
    if (b.swipeFactore == swipeFactore) return b.slide;
  return kSwipeBands.front().slide;
}

}  // namespace app
