#include "platform/sdl/decode_budget.h"

#include <stb/stb_image.h>

#include <cstdint>
#include <fstream>

namespace eng {
namespace {

std::uint32_t le(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

std::string mb(double bytes) { return std::to_string(static_cast<long long>(bytes / (1 << 20))) + " MB"; }

}  // namespace

std::string imageOverBudget(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  if (!stbi_info(path.c_str(), &w, &h, &channels)) return "";
  const double bytes = double(w) * double(h) * 4;
  if (bytes <= double(kMaxDecodedBytes)) return "";
  return path + ": claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels, " + mb(bytes) +
         " decoded, more than the " + mb(double(kMaxDecodedBytes)) + " an image may take";
}

// Walks the RIFF chunks up to "data"; only the header is read, never the samples.
std::string soundOverBudget(const std::string& path, int outRate, int outChannels) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12) || std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE")
    return "";
  std::uint32_t rate = 0, channels = 0, bits = 0;
  for (int chunks = 0; chunks < 64; ++chunks) {
    unsigned char c[8];
    if (!in.read(reinterpret_cast<char*>(c), 8)) return "";
    const std::string id(reinterpret_cast<char*>(c), 4);
    const std::uint32_t size = le(c + 4, 4);
    if (id == "fmt " && size >= 16) {
      unsigned char f[16];
      if (!in.read(reinterpret_cast<char*>(f), 16)) return "";
      channels = le(f + 2, 2);
      rate = le(f + 4, 4);
      bits = le(f + 14, 2);
      in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
    } else if (id == "data") {
      if (!rate || !channels || !bits) return "";
      // Each sample frame becomes outRate / rate frames of 16-bit samples on every
      // output channel.
      const double frames = double(size) / (double(channels) * double(bits + 7) / 8.0);
      const double bytes = frames * double(outRate) / double(rate) * double(outChannels) * 2.0;
      if (bytes <= double(kMaxDecodedBytes)) return "";
      return path + ": claims " + std::to_string(rate) + " Hz for " + std::to_string(size) + " bytes of samples, " +
             mb(bytes) + " once converted, more than the " + mb(double(kMaxDecodedBytes)) + " a sound may take";
    } else {
      in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
    }
  }
  return "";
}

}  // namespace eng
