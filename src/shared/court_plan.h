#pragma once
// What drops through the ring from each shooting spot, and the gesture a person makes for
// it. The spots in the court scenes were placed by running these throws backwards from the
// ring, so this table and the scene data go together: change one, re-run the court table
// test. The README's scoring table says the same in words.
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "shared/gesture.h"

namespace plan {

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

// Hold after the drag, read off the gesture's power bands at the bar's 130 a second, to
// the hundredth inside the band: a flick lifts before 70 (from 60 to 70 the power keeps the
// flick's value), medium between 70 and 120, full from 140 on; the bar is full at 1.49 s,
// and a hold to 1.92 s is still a full-power throw.
inline constexpr float kBarSpeed = 130.f;
constexpr GestureBand holdBand(size_t band) {
  const auto& bands = gesture::kPowerBands;
  auto hundredths = [](float power) { return power / kBarSpeed * 100.f; };
  const float from = band == 0 ? 0.f : hundredths(bands[band].lo);
  const int first = int(from) + (float(int(from)) < from ? 1 : 0);  // rounded up
  if (band + 1 == bands.size()) return {float(first) / 100.f, 1.92f, true};
  return {float(first) / 100.f, float(int(hundredths(bands[band + 1].lo))) / 100.f, false};
}
inline constexpr GestureBand kFlick = holdBand(0);
inline constexpr GestureBand kMedium = holdBand(1);
inline constexpr GestureBand kFull = holdBand(3);
// Direction: within 45 degrees of straight up throws straight; a swipe between 45 and 110
// degrees to the left (from a little below level to well above it) bends hard left.
inline constexpr GestureBand kStraight{-45.f, 45.f, false};
inline constexpr GestureBand kFlatLeft{45.f, 110.f, false};

inline constexpr std::array<ScoringShot, 5> kScoringShots{{
    {1, -0.9f, 0.f, kFlick, kStraight, 1},
    {2, 0.f, 0.f, kMedium, kStraight, 2},
    {3, 0.f, 1.2f, kMedium, kFlatLeft, 4},
    {4, 0.f, 0.f, kMedium, kStraight, 3},
    {5, 0.f, 1.2f, kMedium, kFlatLeft, 5},
}};

inline const ScoringShot& scoringShot(int shooter) {
  if (shooter < 1 || shooter > int(kScoringShots.size())) throw std::out_of_range("no shooter " + std::to_string(shooter));
  return kScoringShots[size_t(shooter - 1)];
}

// The spot's throw in a player's words, as the hints show it: the swipe, and where on the
// power bar (its marks at the top of the flick's, the medium's and the strong band) to lift.
inline std::string swipeWords(float swipeFactore) {
  if (swipeFactore == 0.f) return "swipe straight up";
  const bool left = swipeFactore > 0.f;
  return std::string(std::abs(swipeFactore) > 1.f ? "swipe flat to the " : "swipe down and to the ") + (left ? "left" : "right");
}
inline std::string liftWords(float speedFactor) {
  if (speedFactor < 0.f) return "lift before the first mark";
  if (speedFactor == 0.f) return "lift between the first and second marks";
  if (speedFactor < 1.f) return "lift between the second and third marks";
  return "lift past the third mark";
}
inline std::string hintFor(const ScoringShot& s) { return swipeWords(s.swipeFactore) + ", " + liftWords(s.speedFactor); }

// How a finger makes each band (the autoplayer's touches, and the browser test's) is the
// gesture table's, read backwards: gesture::aimFor, gesture::slideFor and gesture::kDrag.

}  // namespace plan
