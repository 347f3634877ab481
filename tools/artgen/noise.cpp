/*
 * Produces repeatable randomness in two ways: Rng steps through a sequence, while hash01 gives a
 * fixed value for each grid point without any state. noise3 blends the eight grid values around a
 * point, and fbm3 sums several scales of it. The 2D forms are slices at z = 0.
 */
#include "noise.h"

#include <cmath>

namespace art {

uint32_t Rng::next() {
  // splitmix64: tiny, and the same on every platform, unlike the standard distributions
  uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return uint32_t((z ^ (z >> 31)) >> 32);
}

// Dropping 8 bits leaves 24, which a float holds exactly, so the largest result stays below 1
// instead of rounding up to it.
float Rng::uniform() { return float(next() >> 8) * (1.0f / 16777216.0f); }

float hash01(int x, int y, int z, uint32_t seed) {
  uint32_t h = seed * 0x27d4eb2dU ^ uint32_t(x) * 0x85ebca6bU ^ uint32_t(y) * 0xc2b2ae35U ^ uint32_t(z) * 0x165667b1U;
  h ^= h >> 15;
  h *= 0x2c1b3c6dU;
  h ^= h >> 12;
  h *= 0x297a2d39U;
  h ^= h >> 15;
  return float(h >> 8) * (1.0f / 16777216.0f);
}

namespace {
// The slope is zero at both ends, so neighbouring cells join without a crease.
float fade(float t) { return t * t * (3 - 2 * t); }
float mixf(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

float noise2(float x, float y, uint32_t seed) { return noise3(x, y, 0.0f, seed); }

float noise3(float x, float y, float z, uint32_t seed) {
  // floor, not a cast, keeps fractions positive: -0.3 lies in cell -1 at 0.7.
  float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  int ix = int(fx), iy = int(fy), iz = int(fz);
  float tx = fade(x - fx), ty = fade(y - fy), tz = fade(z - fz);
  float c[2];
  for (int k = 0; k < 2; ++k) {
    float a = mixf(hash01(ix, iy, iz + k, seed), hash01(ix + 1, iy, iz + k, seed), tx);
    float b = mixf(hash01(ix, iy + 1, iz + k, seed), hash01(ix + 1, iy + 1, iz + k, seed), tx);
    c[k] = mixf(a, b, ty);
  }
  return mixf(c[0], c[1], tz);
}

float fbm2(float x, float y, int octaves, uint32_t seed) { return fbm3(x, y, 0.0f, octaves, seed); }

float fbm3(float x, float y, float z, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // A new seed per octave keeps the layers from repeating one grid's values.
    sum += amp * noise3(x, y, z, seed + uint32_t(i) * 101u);
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    z *= 2.03f;
    amp *= 0.5f;
  }
  // Dividing by the summed weights, 0.75 for two octaves, restores 0..1. octaves must be at least
  // 1.
  return sum / norm;
}

}  // namespace art
