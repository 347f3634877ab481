/*
 * Works out from a file's header how many bytes an image or sound would take once decoded, and
 * words a refusal when that passes kMaxDecodedBytes. Images go through stb_image's header query.
 * Sounds go through soundLength, which tells Ogg from WAV by the first twelve bytes and hands the
 * open stream to the matching parser. Both parsers return a Length, which converted turns into
 * bytes at the output's rate and channels. A rate of 0 means the header told nothing, and the
 * callers then answer "" or -1.
 */
#include "platform/sdl/decode_budget.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

namespace eng {
namespace {

// Reads a little-endian number of up to 4 bytes, last byte first: 44 AC 00 00 gives 0xAC44, which
// is 44100.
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
  // Multiplied as doubles, since claimed sides can overflow an int. Four bytes a pixel: 4096 x
  // 4096 comes to exactly 64 MB, which still passes.
  const double bytes = double(w) * double(h) * 4;
  if (bytes <= double(kMaxDecodedBytes)) return "";
  return path + ": claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels, " + mb(bytes) +
         " decoded, more than the " + mb(double(kMaxDecodedBytes)) + " an image may take";
}

namespace {

// Each frame becomes outRate / rate frames of 16-bit samples on every output channel.
double converted(double rate, double frames, int outRate, int outChannels) {
  // One second at 22050 Hz for 44100 Hz stereo: 22050 * 44100 / 22050 * 2 * 2 = 176400 bytes. The
  // rate must not be 0, which both callers check first.
  return frames * double(outRate) / rate * double(outChannels) * 2.0;
}

struct Length {
  double rate = 0, frames = 0;  // 0: the header does not tell
};

// An Ogg Vorbis file: the rate from its identification header, the length from the
// granule position of its last page (the stream's sample count).
Length oggLength(std::ifstream& in) {
  unsigned char first[64];
  if (!in.read(reinterpret_cast<char*>(first), sizeof first)) return {};
  const int segments = first[26];
  // The page header is 27 bytes plus one per segment, and the first packet follows. With one
  // segment the packet starts at 28, "vorbis" at 29 and the rate at 40.
  const int packet = 27 + segments;
  if (packet + 16 > int(sizeof first) || std::string(reinterpret_cast<char*>(first) + packet + 1, 6) != "vorbis") return {};
  const double rate = le(first + packet + 12, 4);
  if (rate <= 0) return {};
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // An Ogg page is at most 65307 bytes, so the last 64 KB reach back to the start of the last one.
  const std::streamoff tail = std::min<std::streamoff>(size, 65536);
  std::string end(static_cast<std::size_t>(tail), '\0');
  in.seekg(size - tail);
  if (!in.read(end.data(), tail)) return {};
  const std::size_t last = end.rfind("OggS");
  if (last == std::string::npos || last + 14 > end.size()) return {};
  const auto* g = reinterpret_cast<const unsigned char*>(end.data() + last + 6);
  return {rate, double(le(g, 4)) + double(le(g + 4, 4)) * 4294967296.0};
}

// Walks the RIFF chunks up to "data"; only the header is read, never the samples.
Length wavLength(std::ifstream& in) {
  std::uint32_t rate = 0, channels = 0, bits = 0;
  for (int chunks = 0; chunks < 64; ++chunks) {
    unsigned char c[8];
    if (!in.read(reinterpret_cast<char*>(c), 8)) return {};
    const std::string id(reinterpret_cast<char*>(c), 4);
    const std::uint32_t size = le(c + 4, 4);
    if (id == "fmt " && size >= 16) {
      unsigned char f[16];
      if (!in.read(reinterpret_cast<char*>(f), 16)) return {};
      channels = le(f + 2, 2);
      rate = le(f + 4, 4);
      bits = le(f + 14, 2);
      // Skips what a longer "fmt " chunk holds past the 16 bytes read, plus the pad byte after an
      // odd size: 18 skips 2.
      in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
    } else if (id == "data") {
      if (!rate || !channels || !bits) return {};
      // 176400 bytes of 16-bit stereo make 176400 / (2 * 2) = 44100 frames.
      return {double(rate), double(size) / (double(channels) * double((bits + 7) / 8))};
    } else {
      in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
    }
  }
  return {};
}

Length soundLength(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), 12)) return {};
  if (std::string(reinterpret_cast<char*>(head), 4) == "OggS") {
    // oggLength parses the first page from its start, while wavLength goes on from byte 12, where
    // the chunks begin.
    in.seekg(0);
    return oggLength(in);
  }
  if (std::string(reinterpret_cast<char*>(head), 4) != "RIFF" || std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE")
    return {};
  return wavLength(in);
}

}  // namespace

double soundBytes(const std::string& path, int outRate, int outChannels) {
  const Length l = soundLength(path);
  return l.rate > 0 ? converted(l.rate, l.frames, outRate, outChannels) : -1;
}

std::string soundOverBudget(const std::string& path, int outRate, int outChannels) {
  const Length l = soundLength(path);
  if (l.rate <= 0) return "";
  const double bytes = converted(l.rate, l.frames, outRate, outChannels);
  if (bytes <= double(kMaxDecodedBytes)) return "";
  return path + ": claims " + std::to_string(static_cast<long long>(l.rate)) + " Hz for " +
         std::to_string(static_cast<long long>(l.frames)) + " sample frames, " + mb(bytes) +
         " once converted, more than the " + mb(double(kMaxDecodedBytes)) + " a sound may take";
}

}  // namespace eng
