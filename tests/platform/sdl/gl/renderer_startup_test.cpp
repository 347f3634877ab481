// What the renderer leaves out to start fast and stay small must not show: multisampling
// off on a software GL, mipmaps built on the CPU for the world only, 3D shaders made on
// the first frame that needs them, frames drawn straight into the window.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/gl/api.h"
#include "platform/sdl/gl/renderer.h"
#include "platform/sdl/sdl_window.h"
#include "support/render_env.h"

namespace {

using namespace eng;
constexpr int kW = 320, kH = 200;

// A picture read back from a screenshot, RGB, top row first.
struct Shot {
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  const unsigned char* at(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3];
  }
  int grey(int x, int y) const { return at(x, y)[0]; }
};

Shot shoot(GlRenderer& r, const RenderFrame& f, const std::filesystem::path& dir) {
  r.draw(f);
  const std::string path = (dir / "shot.png").string();
  EXPECT_TRUE(r.screenshot(path));
  Shot s;
  int n = 0;
  unsigned char* p = stbi_load(path.c_str(), &s.w, &s.h, &n, 3);
  if (p) s.rgb.assign(p, p + static_cast<std::size_t>(s.w * s.h * 3));
  stbi_image_free(p);
  return s;
}

// Black and white texels in turn: any smaller level of it is an even grey.
void writeChecker(const std::filesystem::path& path, int side) {
  std::vector<unsigned char> px(static_cast<std::size_t>(side * side * 4), 255);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if ((x + y) % 2) {
        unsigned char* p = &px[static_cast<std::size_t>((y * side + x) * 4)];
        p[0] = p[1] = p[2] = 0;
      }
  stbi_write_png(path.c_str(), side, side, 4, px.data(), side * 4);
}

RenderFrame court() {
  RenderFrame f;
  f.hasCamera = true;
  f.camera.position = {0, 1, -3};
  f.meshes.push_back({"plane", trs({0, 0, 5}, Quat(1, 0, 0, 0), {30, 1, 30}), {0.5f, 0.5f, 0.5f, 1}, "checker"});
  f.meshes.push_back({"sphere", trs({0, 1, 0}, Quat(1, 0, 0, 0), {1, 1, 1}), {1, 0.5f, 0, 1}});
  for (int i = 0; i < 10; ++i) f.particles.push_back({{0.2f * i - 1, 1.5f, 0}, 0.3f, {1, 0.6f, 0.2f, 1}, i % 2 == 0});
  return f;
}

class RendererStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    bbtest::headlessEnvironment();
    dir_ = bbtest::scratchDir("startup");
    writeChecker(dir_ / "checker.png", 256);
    writeChecker(dir_ / "checkerOdd.png", 200);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::unique_ptr<GlRenderer> renderer(SdlWindow& w, GlRendererConfig c = {}) {
    c.textureDir = dir_.string();
    return std::make_unique<GlRenderer>(w, c);
  }

  std::filesystem::path dir_;
};

TEST(MsaaChoice, OnlyAWindowOnAGpuGetsItUnasked) {
  struct Case {
    int configured;
    bool offscreen;
    const char* renderer;
    int want;
  } cases[] = {
      {-1, false, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 4},
      {-1, true, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 0},
      {-1, false, "llvmpipe (LLVM 15.0.6, 256 bits)", 0},
      {-1, false, "softpipe", 0},
      {-1, false, "Google SwiftShader", 0},
      {4, false, "llvmpipe (LLVM 15.0.6, 256 bits)", 4},
      {0, false, "Mali-G78", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(chooseMsaaSamples(c.configured, c.offscreen, c.renderer), c.want) << c.configured << " " << c.renderer;
}

// Far away, a fine checker must read as grey: the world's textures have smaller levels
// even when the GUI showed the same image first, without any, and whatever their sides.
TEST_F(RendererStartup, MinifiedWorldTexturesAverageTheirTexels) {
  for (const char* name : {"checker", "checkerOdd"})
    for (const bool guiFirst : {false, true}) {
      SdlWindow window(WindowConfig{"test", kW, kH, false, false, true});
      auto r = renderer(window);
      if (guiFirst) {
        RenderFrame g;
        g.gui.push_back(bbtest::guiImage(name, {0, 0, 256, 256}));
        r->draw(g);
      }
      RenderFrame f;
      f.hasCamera = true;
      // Some 35 pixels across for 256 texels; emissive, so the texture shows unlit.
      f.meshes.push_back({"quad", trs({0, 0, 20}, Quat(1, 0, 0, 0), {4, 4, 1}), {1, 1, 1, 1}, name, true});
      const Shot s = shoot(*r, f, dir_);
      ASSERT_EQ(s.w, kW);
      // Unlit grey 0.5 glows to 0.5 * 1.3 + 0.1.
      const int want = static_cast<int>(255 * (0.5f * 1.3f + 0.1f));
      int off = 0;
      for (int y = kH / 2 - 8; y < kH / 2 + 8; ++y)
        for (int x = kW / 2 - 8; x < kW / 2 + 8; ++x) off += std::abs(s.grey(x, y) - want) > 24;
      EXPECT_EQ(off, 0) << name << (guiFirst ? ", after the GUI showed it" : ", world only");
    }
}

// World textures are stored at power-of-two sides; one that has others still shows its
// whole picture across the mesh, in its proportions, and the GUI still lays it out at
// the file's own size, whichever of the two read it first.
TEST_F(RendererStartup, AWorldTextureOfAnySizeShowsTheWholeImage) {
  // Three upright bands, red, green and blue, on a 30 x 10 image.
  std::vector<unsigned char> px(30 * 10 * 4, 255);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 30; ++x) {
      unsigned char* p = &px[static_cast<std::size_t>((y * 30 + x) * 4)];
      for (int c = 0; c < 3; ++c) p[c] = c == x / 10 ? 255 : 0;
    }
  stbi_write_png((dir_ / "bands.png").c_str(), 30, 10, 4, px.data(), 30 * 4);
  for (const bool guiFirst : {false, true}) {
    SdlWindow window(WindowConfig{"test", kW, kH, false, false, true});
    auto r = renderer(window);
    // The GUI's picture: the image at its own size, centred in a larger box.
    gui::DrawCmd b;
    b.kind = gui::DrawKind::Button;
    b.screenRect = {100, 60, 120, 80};
    b.texture = Texture("bands", 1, 1);
    gui::Style centred;
    centred.alignment = gui::Align::MiddleCenter;
    b.style = &centred;
    RenderFrame g;
    g.gui.push_back(b);
    if (guiFirst) r->draw(g);
    RenderFrame f;
    f.hasCamera = true;
    f.camera.position = {0, 1, -3};
    f.camera.clear = {0, 0, 0, 1};
    // Emissive (unlit), across the middle of the view: a full channel glows to 255, an
    // empty one to 0.1.
    f.meshes.push_back({"quad", trs({0, 1, 0}, Quat(1, 0, 0, 0), {3, 1, 1}), {1, 1, 1, 1}, "bands", true});
    const Shot s = shoot(*r, f, dir_);
    ASSERT_EQ(s.w, kW);
    const auto channel = [&](int x, int y) {
      const unsigned char* p = s.at(x, y);
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) return 0;
      if (p[1] > 200 && p[0] < 60 && p[2] < 60) return 1;
      if (p[2] > 200 && p[0] < 60 && p[1] < 60) return 2;
      return -1;
    };
    // Along the middle row: three bands of the same width, green in the middle.
    int counts[3] = {}, first = -1, last = -1;
    for (int x = 0; x < kW; ++x)
      if (const int c = channel(x, kH / 2 + 2); c >= 0) {
        ++counts[c];
        if (first < 0) first = c;
        last = c;
      }
    const char* what = guiFirst ? "after the GUI showed it" : "world first";
    EXPECT_EQ(channel(kW / 2, kH / 2 + 2), 1) << what;
    EXPECT_EQ(first + last, 2) << what << ": red and blue at the two ends";
    EXPECT_NE(first, 1) << what;
    const int across = counts[0] + counts[1] + counts[2];
    EXPECT_GT(across, kW / 3) << what;
    for (const int n : counts) EXPECT_NEAR(n, across / 3, 4) << what;

    // The GUI after the world: 30 x 10 pixels at the box's centre (160, 100).
    const Shot gs = shoot(*r, g, dir_);
    const auto lit = [&](int x, int y) { return gs.at(x, y)[0] + gs.at(x, y)[1] + gs.at(x, y)[2] > 120; };
    int wide = 0, high = 0;
    for (int x = 100; x < 220; ++x) wide += lit(x, 100);
    for (int y = 60; y < 140; ++y) high += lit(160, y);
    EXPECT_NEAR(wide, 30, 1) << what;
    EXPECT_NEAR(high, 10, 1) << what;
  }
}

// The frame that makes the 3D shaders, the shadow map and the particle disc, after
// frames of GUI only, looks exactly like the frames after it.
TEST_F(RendererStartup, TheFrameThatMakesTheShadersLooksLikeTheNext) {
  SdlWindow window(WindowConfig{"test", kW, kH, false, false, true});
  auto r = renderer(window);
  RenderFrame menu;
  menu.hasCamera = true;
  menu.gui.push_back(bbtest::guiImage("checker", {10, 10, 64, 64}));
  r->draw(menu);
  r->draw(menu);
  RenderFrame f = court();
  f.gui = menu.gui;
  const Shot first = shoot(*r, f, dir_);
  const Shot next = shoot(*r, f, dir_);
  ASSERT_FALSE(first.rgb.empty());
  EXPECT_TRUE(first.rgb == next.rgb);
}

// Straight into the window, the frame is the one drawn through the renderer's own
// buffer (to the rounding). Reading a window back after the swap needs a driver that
// copies on swap.
TEST_F(RendererStartup, DrawnIntoTheWindowTheFrameIsTheSame) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Shot shots[2];
  for (const bool direct : {false, true}) {
    SdlWindow window(WindowConfig{"test", kW, kH, false, false, false});
    const std::string_view name = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    if (name.find("llvmpipe") == std::string_view::npos) GTEST_SKIP() << "reads a window back: llvmpipe only";
    ASSERT_GE(window.depthBits(), 16);
    GlRendererConfig c;
    c.msaaSamples = 0;
    c.drawIntoWindow = direct;
    auto r = renderer(window, c);
    RenderFrame f = court();
    f.gui.push_back(bbtest::guiImage("checker", {10, 10, 64, 64}));
    r->draw(f);
    shots[direct] = shoot(*r, f, dir_);
  }
  ASSERT_FALSE(shots[0].rgb.empty());
  ASSERT_EQ(shots[0].rgb.size(), shots[1].rgb.size());
  // The window's pixel format rounds a few texels of the far floor the other way.
  int off = 0;
  for (std::size_t i = 0; i < shots[0].rgb.size(); ++i) off += std::abs(shots[0].rgb[i] - shots[1].rgb[i]) > 2;
  EXPECT_EQ(off, 0);
}

}  // namespace
