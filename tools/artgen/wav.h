#pragma once
#include <string>
#include <vector>

namespace art {
// 16-bit PCM mono; samples are clamped to -1..1.
bool writeWav(const std::string& path, const std::vector<float>& samples, int rate);
// IMA ADPCM mono, a quarter of the size, for the long music loops.
bool writeWavAdpcm(const std::string& path, const std::vector<float>& samples, int rate);
}  // namespace art
