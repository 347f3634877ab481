#pragma once
// Seeded randomness and value noise; every output is a pure function of its seed.
#include <cstdint>

namespace art {

class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint32_t next();
  float uniform();  // [0, 1)
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
  int below(int n) { return int(next() % uint32_t(n)); }

 private:
  uint64_t s_;
};

float hash01(int x, int y, int z, uint32_t seed);
float noise2(float x, float y, uint32_t seed);           // smooth, 0..1
float noise3(float x, float y, float z, uint32_t seed);  // smooth, 0..1
float fbm2(float x, float y, int octaves, uint32_t seed);
float fbm3(float x, float y, float z, int octaves, uint32_t seed);

}  // namespace art
