#pragma once
// The gesture's table, written once: the four power bands of the hold, the sideways bands
// of a mostly horizontal swipe and the five shooters' input buttons. The power bar turns
// the gesture into the two throw adjustments with it, the launcher reads its buttons, and
// the autoplayer (and anything else that makes a throw by touch) reads it backwards: where
// to stop the bar for a band, where to lift for a bend.
#include <array>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/core/math.h"
#include "platform/input/state.h"

namespace gesture {

inline constexpr float kOpen = std::numeric_limits<float>::infinity();

// Open intervals: a value on a boundary falls in no band, and the adjustment keeps what
// the last frame left it.
struct PowerBand {
  float lo, hi;       // of the bar's power (0 .. 194)
  float speedFactor;  // NewBall::speedFactor
  float aim;          // where a finger stops the bar for this band: mid-band, so a frame either way still hits it
  bool contains(float p) const { return p > lo && p < hi; }
};
// In the order the bar fills through them.
inline constexpr std::array<PowerBand, 4> kPowerBands{{
    {-kOpen, 60.f, -0.9f, 30.f},
    {70.f, 120.f, 0.f, 95.f},
    {120.f, 140.f, 0.75f, 130.f},
    {140.f, kOpen, 1.5f, 170.f},
}};

struct SidewaysBand {
  float lo, hi;  // of the swipe's angle, in degrees (to straight down for a horizontal swipe)
  float bend;    // swipeFactore for a leftward swipe; a rightward one bends the other way
  // Where a finger lifts, from the touch's start, for a leftward swipe in this band (a
  // rightward one mirrors x); none for a band a touch swipe cannot reach.
  eng::Vec2 slide;
  bool contains(float a) const { return a > lo && a < hi; }
};
// Diagonal down (55 degrees off straight down) gives 0.8, level 1.2; a touch swipe never
// reaches the first band (a horizontal one is always more than 45 degrees off straight down).
inline constexpr std::array<SidewaysBand, 3> kSidewaysBands{{
    {20.f, 30.f, 0.3f, {0.f, 0.f}},
    {30.f, 60.f, 0.8f, {-100.f, -70.f}},
    {70.f, kOpen, 1.2f, {-100.f, 20.f}},
}};

// No sideways swipe at all: straight up, past both swipe thresholds.
inline constexpr eng::Vec2 kStraightSlide{0.f, 80.f};
// The quick drag that starts every throw, past both swipe thresholds in one frame.
inline constexpr eng::Vec2 kDrag{0.f, 80.f};

// Views, not C strings: asked ten times a frame, each would be measured every time.
inline constexpr std::array<std::string_view, 5> kButtons{"Player1", "Player2", "Player3", "Player4", "Player5"};

// Where a moving finger first lay more than `dist` pixels from `from`, where the touch
// began, less than `window` seconds after it began (`since`, on the touch clock): the
// moves since the last frame in order, so a slow frame that gathered many of them finds
// the one a quick frame would have seen. None if no move did.
inline std::optional<eng::TouchSample> passedAt(const eng::Touch& t, eng::Vec2 from, float since, float dist, float window) {
  auto passes = [&](const eng::TouchSample& s) {
    return float(s.time) - since < window && glm::length(s.position - from) > dist;
  };
  if (t.moves().empty()) {
    const eng::TouchSample only{t.position, t.time};
    return passes(only) ? std::optional(only) : std::nullopt;
  }
  for (const eng::TouchSample& s : t.moves())
    if (passes(s)) return s;
  return std::nullopt;
}

template <class Band, size_t N>
const Band* bandAt(const std::array<Band, N>& bands, float x) {
  for (const Band& b : bands)
    if (b.contains(x)) return &b;
  return nullptr;
}

// The band a hold ends in at power p. The power only rose from 0, so a value that lies in
// no band (from 60 to 70, 120, 140), which the bar's rising leaves as the band below had
// it, is that band's.
inline const PowerBand& heldBand(float p) {
  const PowerBand* held = &kPowerBands.front();
  for (const PowerBand& b : kPowerBands)
    if (b.lo < p) held = &b;
  return *held;
}

// The bar's aim for a power adjustment (the flick's for one no band gives).
inline float aimFor(float speedFactor) {
  for (const PowerBand& b : kPowerBands)
    if (b.speedFactor == speedFactor) return b.aim;
  return kPowerBands.front().aim;
}

// The lift point for a sideways adjustment (straight up for 0 or one no touch can give).
inline eng::Vec2 slideFor(float swipeFactore) {
  for (const SidewaysBand& b : kSidewaysBands) {
    if (b.slide.x == 0.f && b.slide.y == 0.f) continue;
    if (b.bend == swipeFactore) return b.slide;
    if (-b.bend == swipeFactore) return {-b.slide.x, b.slide.y};
  }
  return kStraightSlide;
}

}  // namespace gesture
