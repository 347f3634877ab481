#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace art {

namespace {
void put(std::ofstream& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(char((v >> (8 * i)) & 0xff));
}
}  // namespace

bool writeWav(const std::string& path, const std::vector<float>& samples, int rate) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  uint32_t data = uint32_t(samples.size() * 2);
  out.write("RIFF", 4);
  put(out, 36 + data, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, 1, 2);  // mono
  put(out, uint32_t(rate), 4);
  put(out, uint32_t(rate) * 2, 4);
  put(out, 2, 2);
  put(out, 16, 2);
  out.write("data", 4);
  put(out, data, 4);
  for (float s : samples) put(out, uint32_t(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f)))), 2);
  return bool(out);
}

}  // namespace art

namespace art {

namespace {

const int kImaSteps[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
                           25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
                           88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
                           307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
                           1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
                           3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
                           12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
const int kImaIndex[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// One sample to a nibble, updating the predictor exactly as a decoder will.
uint8_t imaNibble(int sample, int& predictor, int& index) {
  const int step = kImaSteps[index];
  int diff = sample - predictor;
  uint8_t code = 0;
  if (diff < 0) {
    code = 8;
    diff = -diff;
  }
  int delta = step >> 3;
  if (diff >= step) code |= 4, diff -= step, delta += step;
  if (diff >= step >> 1) code |= 2, diff -= step >> 1, delta += step >> 1;
  if (diff >= step >> 2) code |= 1, delta += step >> 2;
  predictor = std::clamp(code & 8 ? predictor - delta : predictor + delta, -32768, 32767);
  index = std::clamp(index + kImaIndex[code & 7], 0, 88);
  return code;
}

}  // namespace

// IMA ADPCM, 4 bits a sample: a quarter of the size of 16-bit PCM, which is what lets the
// music loops run long. Decoders drop a short last block, which would cut a loop short, so
// the block holds a number of samples that divides the length (a block of 4 + 4k bytes
// holds 8k + 1); failing that, the end is padded with silence.
bool writeWavAdpcm(const std::string& path, const std::vector<float>& input, int rate) {
  int kPerBlock = 1017;
  for (int d = 2041; d >= 257; d -= 8)
    if (input.size() % size_t(d) == 0) {
      kPerBlock = d;
      break;
    }
  const int kBlock = (kPerBlock - 1) / 2 + 4;
  std::vector<float> samples = input;
  samples.resize((samples.size() + size_t(kPerBlock) - 1) / size_t(kPerBlock) * size_t(kPerBlock), 0.0f);
  std::vector<int> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) pcm[i] = int(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
  std::vector<uint8_t> data;
  int index = 0;
  for (size_t start = 0; start < pcm.size(); start += kPerBlock) {
    const size_t end = std::min(pcm.size(), start + kPerBlock);
    int predictor = pcm[start];
    data.push_back(uint8_t(predictor & 0xff));
    data.push_back(uint8_t((predictor >> 8) & 0xff));
    data.push_back(uint8_t(index));
    data.push_back(0);
    for (size_t i = start + 1; i < end; i += 2) {
      uint8_t lo = imaNibble(pcm[i], predictor, index);
      uint8_t hi = i + 1 < end ? imaNibble(pcm[i + 1], predictor, index) : 0;
      data.push_back(uint8_t(lo | (hi << 4)));
    }
  }
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const uint32_t size = uint32_t(data.size());
  out.write("RIFF", 4);
  put(out, 4 + 28 + 12 + 8 + size + size % 2, 4);
  out.write("WAVEfmt ", 8);
  put(out, 20, 4);
  put(out, 0x11, 2);  // IMA ADPCM
  put(out, 1, 2);     // mono
  put(out, uint32_t(rate), 4);
  put(out, uint32_t(rate) * kBlock / kPerBlock, 4);
  put(out, kBlock, 2);
  put(out, 4, 2);
  put(out, 2, 2);
  put(out, kPerBlock, 2);
  out.write("fact", 4);
  put(out, 4, 4);
  put(out, uint32_t(samples.size()), 4);
  out.write("data", 4);
  put(out, size, 4);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  if (size % 2) out.put(0);  // chunks keep an even length
  return bool(out);
}

}  // namespace art
