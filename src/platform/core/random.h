#pragma once
// The game's seeded random source: the same seed gives the same run.
namespace eng::Random {
// Uniform integer in [minInclusive, maxExclusive).
int range(int minInclusive, int maxExclusive);
// Uniform float in [0, 1).
float value();
}  // namespace eng::Random
