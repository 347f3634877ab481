// Images and sounds whose headers claim more memory than a decode may take are refused
// from the header alone; the game's own files and ordinary ones pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/resources.h"
#include "platform/sdl/decode_budget.h"
#include "support/probe.h"

namespace fs = std::filesystem;

namespace {

void put32be(std::string& s, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xff);
}
void putLe(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xff);
}

// A PNG signature and header chunk claiming `w` x `h`, and nothing after it.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  put32be(s, 13);
  s += "IHDR";
  put32be(s, w);
  put32be(s, h);
  s += std::string("\x08\x06\x00\x00\x00", 5);
  put32be(s, 0);  // the checksum, which a look at the size does not need
  return s;
}

// A WAV header: `rate` Hz, mono 16-bit, claiming `dataBytes` of samples (none follow).
std::string wavHeader(std::uint32_t rate, std::uint32_t dataBytes) {
  std::string s = "RIFF";
  putLe(s, 36 + dataBytes, 4);
  s += "WAVEfmt ";
  putLe(s, 16, 4);
  putLe(s, 1, 2);
  putLe(s, 1, 2);
  putLe(s, rate, 4);
  putLe(s, rate * 2, 4);
  putLe(s, 2, 2);
  putLe(s, 16, 2);
  s += "data";
  putLe(s, dataBytes, 4);
  return s;
}

// An Ogg Vorbis stream: a first page with the identification header at `rate` Hz, and a
// last page whose granule position says `frames` samples.
std::string oggHeader(std::uint32_t rate, std::uint64_t frames) {
  const auto page = [](std::uint64_t granule, const std::string& packet) {
    std::string s = "OggS";
    s += std::string("\x00\x02", 2);
    putLe(s, std::uint32_t(granule), 4);
    putLe(s, std::uint32_t(granule >> 32), 4);
    s += std::string(12, '\0');  // serial, sequence, checksum
    s += char(1);
    s += char(packet.size());
    return s + packet;
  };
  std::string id = std::string("\x01vorbis", 7);
  putLe(id, 0, 4);
  id += char(2);
  putLe(id, rate, 4);
  id += std::string(14, '\0');
  return page(0, id) + std::string(100, 'x') + page(frames, "end");
}

struct Case {
  const char* what;
  std::string bytes;
  bool sound;
  const char* refusal;  // "" when it passes
};

TEST(DecodeBudget, HeadersThatClaimTooMuchAreRefusedBeforeDecoding) {
  const Case cases[] = {
      {"16384 x 16384 image", pngHeader(16384, 16384), false, "16384 x 16384 pixels"},
      {"65535 x 2 image", pngHeader(65535, 2), false, ""},
      {"4096 x 4096 image", pngHeader(4096, 4096), false, ""},
      {"1 Hz sound", wavHeader(1, 20000), true, "1 Hz"},
      {"8 kHz, 20 minutes", wavHeader(8000, 8000 * 2 * 1200), true, "8000 Hz"},
      {"22 kHz, 10 seconds", wavHeader(22050, 22050 * 2 * 10), true, ""},
      {"Ogg at 1 Hz for 2^32 frames", oggHeader(1, 1ull << 32), true, "1 Hz"},
      {"Ogg at 22 kHz, 20 seconds", oggHeader(22050, 22050 * 20), true, ""},
      {"Ogg cut short", "OggS and more", true, ""},
      {"not a sound", "ID3 tags", true, ""},
      {"not an image", "GIF? no", false, ""},
  };
  const std::string dir = makeTempDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir + "/file";
    std::ofstream(path, std::ios::binary) << c.bytes;
    const std::string said = c.sound ? eng::soundOverBudget(path, 22050, 2) : eng::imageOverBudget(path);
    if (!*c.refusal) {
      EXPECT_EQ(said, "");
      continue;
    }
    EXPECT_EQ(said.rfind(path + ": claims", 0), 0u) << said;
    EXPECT_NE(said.find(c.refusal), std::string::npos) << said;
  }
  // Every image and sound the game ships passes.
  for (const char* folder : {"textures", "sounds"})
    for (const auto& e : fs::directory_iterator(eng::AssetPaths::defaults().built + "/" + folder)) {
      SCOPED_TRACE(e.path().string());
      EXPECT_EQ(folder[0] == 's' ? eng::soundOverBudget(e.path(), 22050, 2) : eng::imageOverBudget(e.path()), "");
    }
  fs::remove_all(dir);
}

}  // namespace
