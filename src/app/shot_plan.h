#pragma once
// What drops through the ring from each shooting spot. The spots in the court scenes
// were placed by running these throws backwards from the ring centre, so this table and
// the scene data go together: change one, re-run the court table test.
#include <array>
#include <stdexcept>
#include <string>

namespace app {

struct ScoringShot {
  int shooter;         // 1..5
  float speedFactor;   // power band: -0.9, 0, 0.75 or 1.5
  float swipeFactore;  // sideways band: 0, +-0.8 or +-1.2 (the ones a touch swipe can give)
};

inline constexpr std::array<ScoringShot, 5> kScoringShots{{
    {1, 0.75f, 0.f},
    {2, -0.9f, 0.f},
    {3, 1.5f, 0.8f},
    {4, 0.f, 0.f},
    {5, 0.75f, 1.2f},
}};

inline const ScoringShot& scoringShot(int shooter) {
  if (shooter < 1 || shooter > int(kScoringShots.size())) throw std::out_of_range("no shooter " + std::to_string(shooter));
  return kScoringShots[size_t(shooter - 1)];
}

}  // namespace app
