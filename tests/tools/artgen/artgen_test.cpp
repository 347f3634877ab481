// The generated art and sound, as the game will load them: the catalog's sizes and
// lengths, the files behind it, and pixels where windows expect their artwork.
#include <SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/resources.h"
#include "platform/sdl/sdl_audio.h"
#include "support/render_env.h"

namespace {

// Root folder of the assets, fixed at build time by a macro. The catalog lies directly in it, the
// PNG files under textures and the WAV files under sounds, and each path is put together from the
// name in a table row below.
const std::string kAssets = BB_BUILD_ASSETS;

struct TextureCase {
  const char* name;
  int width, height;
};

// Layouts are built on these sizes, so they are exact.
const TextureCase kTextures[] = {
    {"btnScore", 200, 40},       {"btnLastScore", 200, 40},      {"btnBallsLeft", 200, 40},
    {"btnTimeLeft", 200, 40},    {"pause", 80, 80},              {"backButton", 80, 80},
    {"popupGameOver", 800, 500}, {"popupPause", 800, 500},       {"popupBg", 1000, 520},
    {"on", 120, 60},             {"off", 120, 60},               {"bg", 1280, 800},
    {"courtBg", 900, 330},       {"btns_bg", 640, 220},          {"btnPlay", 300, 150},
    {"btnPlay_active", 300, 150}, {"btnPractice", 225, 100},     {"btnPractice_active", 225, 100},
    {"btnInfo", 225, 100},       {"btnInfo_active", 225, 100},   {"btnSettings", 225, 100},
    {"btnSettings_active", 225, 100}, {"btnQuit", 225, 100},     {"btnQuit_active", 225, 100},
    {"btnDisabledMask", 8, 8},   {"barFill", 26, 194},           {"barFrame", 30, 200}, {"barMark", 34, 4},
    {"hudPanel", 8, 8},          {"courtFloor", 1024, 1024},     {"arenaWall", 1024, 256},
    {"ballTex", 512, 256},       {"flameTex", 256, 128},         {"backboardTex", 256, 160},
    {"netTex", 64, 64},          {"jerseyRed", 256, 128},        {"jerseyBlue", 256, 128},
    {"skin", 16, 16},            {"particleSoft", 64, 64},       {"particleFlame", 64, 64},
    {"feedbackPanel", 320, 70},  {"feedbackHintPanel", 500, 170}, {"feedbackSocket", 40, 40},
    {"feedbackBall", 40, 40},    {"feedbackFlame", 40, 40},      {"feedbackBar", 4, 8},
    {"feedbackFinger", 40, 40},
};

// Both bounds are inclusive and serve twice: for the length the catalog claims and for the length
// the decoded samples really have.
struct SoundCase {
  const char* name;
  double minSeconds, maxSeconds;
};

// Lengths are ranges, unlike the exact texture sizes. For thud, 0.225 to 0.275 allows ten percent
// either side of 0.25 s.
const SoundCase kSounds[] = {
    {"thud", 0.225, 0.275},   {"net", 0.45, 0.55},       {"applause", 1.8, 2.2},     {"whistle", 0.72, 0.88},
    {"rim", 0.36, 0.44},      {"throw", 0.28, 0.36},     {"swish", 0.4, 0.5},        {"clank", 0.54, 0.66},
    {"boardKnock", 0.27, 0.33}, {"missCue", 0.38, 0.46}, {"countdownTick", 0.14, 0.18}, {"fireStart", 1.0, 1.2},
    // Long enough not to tire within one match.
    {"musicMenu", 30.0, 40.0}, {"musicCourt", 30.0, 40.0},
};

// Does not throw on a bad catalog: a file that cannot be opened gives a null value, and one that
// cannot be parsed gives a discarded value. Neither is an object, so one is_object() check covers
// both.
nlohmann::json readCatalog() {
  std::ifstream in(kAssets + "/catalog.json");
  if (!in) return nlohmann::json();
  return nlohmann::json::parse(in, nullptr, false);
}

struct Image {
  int w = 0, h = 0;
  // Four bytes a pixel, row by row from the top, so pixel (x, y) starts at byte (y * w + x) * 4.
  // Empty if the file did not load.
  std::vector<unsigned char> rgba;
  // Channels as 0..1.
  float at(int x, int y, int ch) const { return float(rgba[(size_t(y) * w + x) * 4 + ch]) / 255.0f; }
  // The weights add up to 1, so the result stays within 0..1. Alpha plays no part: a transparent
  // white pixel still counts as light, which is why the Light probe checks alpha as well.
  float luma(int x, int y) const { return 0.3f * at(x, y, 0) + 0.59f * at(x, y, 1) + 0.11f * at(x, y, 2); }
};

// A picture of the built assets by its path there (e.g. "textures/bg.png").
const Image& image(const std::string& path) {
  static std::map<std::string, Image> cache;
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  Image img;
  int n = 0;
  if (unsigned char* p = stbi_load((kAssets + "/" + path).c_str(), &img.w, &img.h, &n, 4)) {
    img.rgba.assign(p, p + size_t(img.w) * img.h * 4);
    stbi_image_free(p);
  }
  return cache.emplace(path, std::move(img)).first->second;
}

// A texture as the game finds it: its JPEG where the build wrote one, else its PNG.
const Image& texture(const std::string& name) {
  const std::string file = eng::imageFile(kAssets + "/textures", name);
  return image(file.substr(kAssets.size() + 1));
}

TEST(ArtCatalog, ListsEveryTextureAndSoundWithItsSize) {
  nlohmann::json cat = readCatalog();
  ASSERT_TRUE(cat.is_object()) << "no readable catalog at " << kAssets;
  for (const TextureCase& t : kTextures) {
    SCOPED_TRACE(t.name);
    // Must come before the lookups below, because operator[] on a non-const json object inserts a
    // null for an absent key. If the whole section is absent, the check fails at the first row.
    ASSERT_TRUE(cat["textures"].contains(t.name));
    EXPECT_EQ(cat["textures"][t.name]["width"], t.width);
    EXPECT_EQ(cat["textures"][t.name]["height"], t.height);
  }
  for (const SoundCase& s : kSounds) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(cat["sounds"].contains(s.name));
    double seconds = cat["sounds"][s.name]["seconds"];
    EXPECT_GE(seconds, s.minSeconds);
    EXPECT_LE(seconds, s.maxSeconds);
  }
}

TEST(ArtTextures, EachPictureDecodesToItsSizeAndHasSomethingDrawn) {
  for (const TextureCase& t : kTextures) {
    SCOPED_TRACE(t.name);
    const Image& img = texture(t.name);
    ASSERT_FALSE(img.rgba.empty()) << "does not decode";
    EXPECT_EQ(img.w, t.width);
    EXPECT_EQ(img.h, t.height);
    unsigned char maxAlpha = 0;
    for (size_t i = 3; i < img.rgba.size(); i += 4) maxAlpha = std::max(maxAlpha, img.rgba[i]);
    EXPECT_GT(maxAlpha, 100);
  }
}

// Reads a little-endian number by starting at its last byte: the bytes 11 00 (hex) give 0, then
// 0x11. There is no bounds check, so the caller must know that at + bytes fits the buffer, and
// bytes may be at most 4.
uint32_t le(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + size_t(i)];
  return v;
}

// Every sound is OGG Vorbis, decoded as the game decodes it, by SDL2_mixer's own decoder:
// mono, of the catalog's length, neither silent nor clipped.
TEST(ArtSounds, EachSoundDecodesMonoToItsLengthAndIsNeitherSilentNorClipped) {
  nlohmann::json cat = readCatalog();
  bbtest::headlessEnvironment();
  std::vector<std::string> log;
  const auto audio = eng::SdlAudio::open([&](const std::string& l) { log.push_back(l); }, kAssets + "/sounds");
  ASSERT_NE(audio, nullptr) << (log.empty() ? "" : log[0]);
  int freq = 0, deviceChannels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&freq, &format, &deviceChannels), 1);
  ASSERT_EQ(format, AUDIO_S16SYS);
  for (const SoundCase& s : kSounds) {
    SCOPED_TRACE(s.name);
    const std::string path = eng::soundFile(kAssets + "/sounds", s.name);
    ASSERT_TRUE(path.ends_with(".ogg")) << path;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(std::memcmp(b.data(), "OggS", 4), 0);
    EXPECT_EQ(b[0x27], 1) << "mono";  // the channel count in the Vorbis identification header
    EXPECT_EQ(le(b, 0x28, 4), 22050u);
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    // The device's channels carry the same mono signal; the first is the sound.
    const auto* all = reinterpret_cast<const int16_t*>(chunk->abuf);
    const std::size_t frames = chunk->alen / sizeof(int16_t) / std::size_t(deviceChannels);
    int peak = 0;
    for (std::size_t i = 0; i < frames; ++i) peak = std::max(peak, std::abs(int(all[i * std::size_t(deviceChannels)])));
    Mix_FreeChunk(chunk);
    const double seconds = double(frames) / freq;
    EXPECT_GE(seconds, s.minSeconds);
    EXPECT_LE(seconds, s.maxSeconds);
    EXPECT_NEAR(double(cat["sounds"][s.name]["seconds"]), seconds, 0.01);
    EXPECT_GT(peak, 3000);
    EXPECT_LT(peak, 32700);
  }
}

// Each texture is one file: the painted opaque art (backgrounds, the court, the ads) as
// JPEG, whatever has see-through pixels (buttons, windows, particles) as PNG, which keeps
// its alpha.
TEST(ArtTextures, BigOpaqueArtIsJpegAndSeeThroughArtPng) {
  int jpegs = 0;
  for (const TextureCase& t : kTextures) {
    SCOPED_TRACE(t.name);
    const std::string base = kAssets + "/textures/" + t.name;
    const bool jpg = std::ifstream(base + ".jpg").good(), png = std::ifstream(base + ".png").good();
    EXPECT_NE(jpg, png) << "one file a texture";
    const Image& img = texture(t.name);
    bool seeThrough = false;
    for (size_t i = 3; i < img.rgba.size(); i += 4) seeThrough = seeThrough || img.rgba[i] != 255;
    if (seeThrough) {
      EXPECT_TRUE(png) << "see-through art must keep its alpha";
    }
    jpegs += jpg;
  }
  EXPECT_GE(jpegs, 4) << "the painted pictures of the table above";
  for (const char* painted : {"bg", "courtBg", "courtFloor", "arenaWall", "adInterArcade", "adVideoCard"})
    EXPECT_TRUE(std::ifstream(kAssets + "/textures/" + painted + ".jpg").good()) << painted << " is a JPEG";
}

enum class Expect { Light, GreenOverRed, RedOverGreen, DiffersFrom, DarkerThan };

struct Probe {
  const char* texture;
  // Pixels of the texture itself, counted from its top-left corner: in barFill, 194 high, y = 188
  // is near the bottom and y = 5 near the top.
  int x, y;
  Expect expect;
  // Must be set for DiffersFrom and DarkerThan, whose branch builds a string from it; the other
  // kinds leave it null.
  const char* other = nullptr;  // the comparison's texture and point
  int ox = 0, oy = 0;
};

// Windows are drawn with invisible buttons and printed numbers over them, so the art
// has to be at those places.
const Probe kProbes[] = {
    {"popupGameOver", 102, 385, Expect::DiffersFrom, "popupGameOver", 60, 250},  // MENU
    {"popupGameOver", 502, 385, Expect::DiffersFrom, "popupGameOver", 60, 250},  // RESTART
    {"popupGameOver", 500, 190, Expect::Light},  // score well
    {"popupGameOver", 680, 295, Expect::Light},  // best well
    {"popupPause", 102, 385, Expect::DiffersFrom, "popupPause", 60, 250},
    {"popupPause", 502, 385, Expect::DiffersFrom, "popupPause", 60, 250},
    {"popupPause", 500, 200, Expect::Light},
    {"popupPause", 680, 300, Expect::Light},
    {"popupBg", 866, 95, Expect::DiffersFrom, "popupBg", 500, 300},  // close button
    {"popupBg", 500, 300, Expect::DarkerThan, "popupGameOver", 590, 210},  // light text reads on it
    {"barFill", 13, 5, Expect::Light},  // brighter the fuller, no red at the top
    {"barFill", 13, 188, Expect::DarkerThan, "barFill", 13, 5},
    {"barMark", 17, 2, Expect::Light},
    {"on", 30, 16, Expect::GreenOverRed},
    {"on", 30, 16, Expect::DiffersFrom, "off", 30, 16},
    {"on", 93, 44, Expect::DiffersFrom, "off", 93, 44},  // the knob moved
    {"btnPlay_active", 30, 60, Expect::DarkerThan, "btnPlay", 30, 60},
    {"btnQuit_active", 20, 60, Expect::DarkerThan, "btnQuit", 20, 60},
};

TEST(ArtTextures, ProbesFindTheArtworkWhereTheGameExpectsIt) {
  for (const Probe& p : kProbes) {
    SCOPED_TRACE(std::string(p.texture) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
    const Image& img = texture(p.texture);
    // Guards the unchecked indexing in at(). Only the upper edges are tested, so table coordinates
    // must not be negative. A missing file has size 0 and stops the test here, with the later
    // probes left unrun.
    ASSERT_TRUE(p.x < img.w && p.y < img.h);
    float r = img.at(p.x, p.y, 0), g = img.at(p.x, p.y, 1);
    switch (p.expect) {
      case Expect::Light:
        EXPECT_GT(img.luma(p.x, p.y), 0.8f);
        EXPECT_GT(img.at(p.x, p.y, 3), 0.95f);
        break;
      case Expect::GreenOverRed:
        // A clear margin, not just a larger value: 0.2 is 51 of the 255 levels.
        EXPECT_GT(g, r + 0.2f);
        break;
      case Expect::RedOverGreen:
        EXPECT_GT(r, g + 0.2f);
        break;
      case Expect::DiffersFrom:
      case Expect::DarkerThan: {
        const Image& o = texture(p.other);
        ASSERT_TRUE(p.ox < o.w && p.oy < o.h);
        if (p.expect == Expect::DarkerThan) {
          // At least 8 percent darker: against a luma of 0.50 the point must lie below 0.46.
          EXPECT_LT(img.luma(p.x, p.y), o.luma(p.ox, p.oy) * 0.92f);
        } else {
          float d = 0;
          // Sums the differences in red, green and blue, leaving alpha out. A shift of 0.11 in
          // each channel gives 0.33 and passes; 0.05 in each gives 0.15 and fails.
          for (int ch = 0; ch < 3; ++ch) d += std::abs(img.at(p.x, p.y, ch) - o.at(p.ox, p.oy, ch));
          EXPECT_GT(d, 0.3f);
        }
        break;
      }
    }
  }
}

struct IconCase {
  const char* name;
  int size;
  bool maskable;
};

// The window and desktop use the plain ones, the web manifest both kinds.
const IconCase kIcons[] = {
    {"icon-48", 48, false},  {"icon-192", 192, false},          {"icon-256", 256, false},
    {"icon-512", 512, false}, {"icon-maskable-192", 192, true}, {"icon-maskable-512", 512, true},
};

// Plain icons are a tile with see-through corners; maskable ones are opaque to the edge
// and keep the ball and hoop (orange) inside the middle circle of 80 % that a launcher's
// mask of any shape leaves visible, with only the navy background outside it.
TEST(ArtIcons, PlainTilesHaveClearCornersAndMaskableOnesKeepTheirPictureInTheSafeCircle) {
  for (const IconCase& ic : kIcons) {
    SCOPED_TRACE(ic.name);
    const Image& img = image(std::string("icons/") + ic.name + ".png");
    ASSERT_EQ(img.w, ic.size);
    ASSERT_EQ(img.h, ic.size);
    const float half = float(ic.size) * 0.5f;
    int orangeInside = 0, orangeOutside = 0, clearPixels = 0;
    for (int y = 0; y < img.h; ++y)
      for (int x = 0; x < img.w; ++x) {
        const float r = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / float(ic.size);
        const bool orange = img.at(x, y, 3) > 0.5f && img.at(x, y, 0) > img.at(x, y, 2) + 0.3f;
        if (img.at(x, y, 3) < 0.02f) ++clearPixels;
        if (orange) ++(r < 0.4f ? orangeInside : orangeOutside);
      }
    EXPECT_GT(orangeInside, ic.size * ic.size / 20);
    if (ic.maskable) {
      EXPECT_EQ(clearPixels, 0);
      EXPECT_EQ(orangeOutside, 0);
    } else {
      for (auto [x, y] : {std::pair{0, 0}, {img.w - 1, 0}, {0, img.h - 1}, {img.w - 1, img.h - 1}})
        EXPECT_LT(img.at(x, y, 3), 0.02f) << x << "," << y;
      EXPECT_GT(img.at(img.w / 2, img.h / 5, 3), 0.98f);
    }
  }
}

}  // namespace
