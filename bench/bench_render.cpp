// Frame cost of the GL renderer at 1280 x 800 offscreen: a court-sized scene of about 60
// meshes, 100 particles and a 15-command GUI list. "draw" is the CPU time of draw();
// "frame" also waits for the GPU (llvmpipe renders on the CPU too).
#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/sdl/gl/renderer.h"
#include "platform/sdl/sdl_window.h"

namespace {

using namespace eng;

// Writes six 64 by 64 PNGs whose base names are the texture names that court() uses, so the
// renderer finds them through config.textureDir. Each call writes all six again under the same
// fixed folder and returns that folder.
std::filesystem::path textureDir() {
  const auto dir = std::filesystem::temp_directory_path() / "bb_bench_render";
  std::filesystem::create_directories(dir);
  const struct {
    const char* name;
    unsigned char r, g, b, a;
  } solid[] = {{"floor", 190, 140, 90, 255}, {"ball", 230, 110, 30, 255}, {"glass", 220, 230, 255, 90},
               {"net", 255, 255, 255, 160}, {"button", 40, 90, 200, 255}, {"panel", 20, 20, 30, 200}};
  for (const auto& t : solid) {
    std::vector<unsigned char> px(64 * 64 * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
      // i / 4 is the pixel's index, and its column and row are each cut into 8-pixel tiles whose
      // sum is odd on the bright ones. Pixel 0 gives 0 + 0, dark; pixel 8 gives 1 + 0, bright;
      // pixel 520, at column 8 of row 8, gives 1 + 1, dark again. On a dark tile the floor's red
      // of 190 becomes 152.
      const bool checker = ((i / 4) % 64 / 8 + (i / 4) / 64 / 8) % 2;
      px[i] = static_cast<unsigned char>(t.r * (checker ? 1 : 0.8));
      px[i + 1] = static_cast<unsigned char>(t.g * (checker ? 1 : 0.8));
      px[i + 2] = static_cast<unsigned char>(t.b * (checker ? 1 : 0.8));
      // Alpha is the same on both tile shades, so glass (90), net (160) and panel (200) are
      // see-through over their whole area.
      px[i + 3] = t.a;
    }
    stbi_write_png((dir / (std::string(t.name) + ".png")).c_str(), 64, 64, 4, px.data(), 64 * 4);
  }
  return dir;
}

// Builds the one fixed frame that is drawn again in each iteration, so the timings don't depend on
// any game state. The meshes come to 59: five for the court, five capsules, twenty balls, one
// emissive sphere and 28 cubes.
RenderFrame court() {
  RenderFrame f;
  f.hasCamera = true;
  f.camera.position = {0, 1.6f, -2};
  f.camera.rotation = lookRotation(Vec3(0, 2.5f, 6) - f.camera.position);
  const Quat id(1, 0, 0, 0);
  auto add = [&f](const char* mesh, Mat4 m, Color c, const char* tex = "", bool emissive = false) {
    f.meshes.push_back({mesh, m, c, tex, emissive});
  };
  add("plane", trs({0, 0, 8}, id, {20, 1, 30}), {1, 1, 1, 1}, "floor");
  add("cube", trs({0, 3.4f, 7}, id, {1.8f, 1.05f, 0.05f}), {1, 1, 1, 1}, "glass");
  add("cylinder", trs({0, 1.7f, 7.6f}, id, {0.15f, 3.4f, 0.15f}), {0.3f, 0.3f, 0.35f, 1});
  add("torus", trs({0, 3.05f, 6.7f}, id, {0.9f, 0.9f, 0.9f}), {1, 0.35f, 0.05f, 1});
  add("net", trs({0, 3.05f, 6.7f}, id, {0.9f, 0.9f, 0.9f}), {1, 1, 1, 1}, "net");
  for (int i = 0; i < 5; ++i)
    add("capsule", trs({-3.f + 1.5f * i, 0.9f, 1}, id, {0.4f, 0.45f, 0.4f}), {0.2f, 0.3f, 0.8f, 1});
  for (int i = 0; i < 20; ++i)
    add("sphere", trs({-2.f + 0.2f * i, 0.12f + 0.1f * (i % 5), 2.f + 0.25f * i}, id, {0.24f, 0.24f, 0.24f}),
        {1, 1, 1, 1}, "ball");
  add("sphere", trs({0.5f, 2.2f, 4}, id, {0.24f, 0.24f, 0.24f}), {1, 0.6f, 0.1f, 1}, "", true);
  // Heights cycle through 1, 1.6 and 2.2 while the centres cycle through 0.5, 0.8 and 1.1, half of
  // each height, so the bases of all the cubes stay level at y = 0.
  for (int i = 0; i < 28; ++i)
    add("cube", trs({-9.f + 0.7f * i, 0.5f + 0.3f * (i % 3), 18}, id, {0.6f, 1 + 0.6f * (i % 3), 2}),
        {0.4f, 0.4f + 0.02f * i, 0.5f, 1});
  for (int i = 0; i < 100; ++i)
    f.particles.push_back({{0.5f + 0.01f * (i % 10), 2.2f + 0.02f * i, 4}, 0.15f, {1, 0.5f, 0.1f, 0.7f}, i % 2 == 0});

  gui::Style label;
  label.fontSize = 28;
  label.normal.textColor = {1, 1, 0.8f, 1};
  gui::Style button = label;
  button.alignment = gui::Align::MiddleCenter;
  button.normal.background = Texture("button", 64, 64);
  // Five columns 250 apart; the last runs from x = 1020 to 1220 and so still fits the 1280-wide
  // window. Texture, label and button alternate in the list rather than being grouped by kind, and
  // only the middle button is in the hover state.
  for (int i = 0; i < 5; ++i) {
    gui::DrawCmd t;
    t.kind = gui::DrawKind::Texture;
    t.screenRect = {20.f + 250 * i, 20, 200, 80};
    t.texture = Texture("panel", 64, 64);
    f.gui.push_back(t);
    gui::DrawCmd l;
    l.kind = gui::DrawKind::Label;
    l.screenRect = {30.f + 250 * i, 30, 180, 60};
    l.text = "Score 12";
    l.style = &label;
    f.gui.push_back(l);
    gui::DrawCmd b;
    b.kind = gui::DrawKind::Button;
    b.screenRect = {20.f + 250 * i, 700, 200, 80};
    b.text = "Play";
    b.style = &button;
    b.state = i == 2 ? gui::ControlState::Hover : gui::ControlState::Normal;
    f.gui.push_back(b);
  }
  return f;
}

// The window and renderer live on while the setting stays: the benchmark library calls
// the function several times, and a new context would compile every shader again.
GlRenderer& rendererFor(int msaa) {
  // The -1 matches neither benchmark argument, so the first call always builds. The renderer is
  // declared after the window it draws to, so it is also destroyed before it at exit.
  static struct {
    int msaa = -1;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
  } s;
  if (s.msaa != msaa) {
    // The renderer was built on the old window and must go first. A reference returned for the
    // previous setting is dead from here on.
    s.renderer.reset();
    s.window.reset();
    s.msaa = msaa;
    // The last argument 0 keeps a value already set in the environment. It comes before the window
    // and renderer are made, so that it is in place when the GL driver starts up.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    s.window = std::make_unique<SdlWindow>(WindowConfig{"bench", 1280, 800, false, false, true});
    GlRendererConfig config;
    config.textureDir = textureDir().string();
    config.msaaSamples = msaa;
    s.renderer = std::make_unique<GlRenderer>(*s.window, config);
  }
  return *s.renderer;
}

void BM_RenderCourt(benchmark::State& state) {
  GlRenderer& renderer = rendererFor(static_cast<int>(state.range(0)));
  const RenderFrame frame = court();
  // Warm-up outside the timed loop: first-use work such as uploads is done here, and finish()
  // waits for it so that none of it spills into the first measured iteration.
  for (int i = 0; i < 5; ++i) renderer.draw(frame);
  renderer.finish();
  double drawSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    renderer.draw(frame);
    const auto t1 = std::chrono::steady_clock::now();
    // Without this wait, GPU work still queued from one iteration would be charged to a later one.
    // t1 is taken before it, which keeps the wait out of the draw figure.
    renderer.finish();
    const auto t2 = std::chrono::steady_clock::now();
    drawSeconds += std::chrono::duration<double>(t1 - t0).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  // Mean per iteration in milliseconds: 0.5 s summed over 100 iterations gives 5. The reported
  // iteration time is the longer t0 to t2 span.
  state.counters["draw_ms"] = benchmark::Counter(drawSeconds * 1e3 / static_cast<double>(state.iterations()));
  state.counters["meshes"] = static_cast<double>(frame.meshes.size());
  state.counters["gui"] = static_cast<double>(frame.gui.size());
}
// Manual time makes the library use the span set in the loop instead of its own clock. All
// repetitions of one msaa value run before the next value, so the renderer is rebuilt only when
// the value changes.
BENCHMARK(BM_RenderCourt)->Arg(0)->Arg(4)->ArgName("msaa")->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
