// The frame that shows an interstitial against an ordinary frame of the same match, on
// the real PlayMode scene drawn offscreen by the real renderer, in one interleaved batch:
// ordinary frame, then the request (show and a fresh load) and the frame that draws the ad, then the ad closed again and
// a second of play so the next interstitial has loaded. Prints medians and the worst.
//   build/bench/ads_frame [rounds] [--no-gl]   (MESA_SHADER_CACHE_DISABLE=true recommended)
// Under callgrind (--collect-atstart=no) each measured frame is dumped on its own
// ("ordinary" / "showing"), for instruction counts that no other program shakes.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <cstring>
#include <vector>

#include <valgrind/callgrind.h>

#include "app/house_ads_gate.h"
#include "app/game.h"
#include "platform/ads/house_ads.h"
#include "platform/engine/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/null_audio.h"
#include "platform/headless/script_input.h"
#include "platform/sdl/gl/renderer.h"
#include "platform/sdl/sdl_window.h"

namespace {

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// CPU of the whole process (the software GL's threads included), less shaken by other
// programs than the wall clock.
double cpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const bool gl = !(argc > 2 && std::strcmp(argv[2], "--no-gl") == 0);
  app::registerAllComponents();
  std::unique_ptr<eng::SdlWindow> window;
  std::unique_ptr<eng::GlRenderer> renderer;
  if (gl) {
    eng::WindowConfig wc;
    wc.offscreen = true;
    wc.vsync = false;
    window = std::make_unique<eng::SdlWindow>(wc);
    renderer = std::make_unique<eng::GlRenderer>(*window, eng::GlRendererConfig{});
  }
  eng::EngineConfig cfg;
  cfg.firstScene = "PlayMode";
  cfg.prefsPath = (std::filesystem::temp_directory_path() / "bb-ads-frame.sqlite").string();
  cfg.logPath = "/dev/null";
  auto script = std::make_unique<eng::ScriptInput>(std::vector<eng::ScriptEvent>{});
  eng::ScriptInput* input = script.get();
  eng::Engine e(cfg, std::move(script), std::make_unique<eng::NullAudio>());
  eng::HouseAdsConfig ads;
  ads.closeDelay = 0;  // closed by the back key at once, to keep the batch short
  eng::HouseAds& house = app::installHouseAds(e, ads);
  e.setRenderer(renderer.get());
  e.start();
  e.run(90);  // the first interstitial has loaded
  std::vector<double> ordinary, showing, ordinaryCpu, showingCpu;
  for (int r = 0; r < rounds; ++r) {
    const double c0 = cpuMs();
    auto t0 = std::chrono::steady_clock::now();
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    e.frame();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("ordinary");
    auto t1 = std::chrono::steady_clock::now();
    const double c1 = cpuMs();
    CALLGRIND_TOGGLE_COLLECT;
    e.find("AdsController")->sendMessage("showAdmobInter");  // what a pause or match end asks
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("request");
    CALLGRIND_TOGGLE_COLLECT;
    e.frame();  // the first frame under the ad
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("covered");
    auto t2 = std::chrono::steady_clock::now();
    const double c2 = cpuMs();
    ordinary.push_back(ms(t1 - t0));
    showing.push_back(ms(t2 - t1));
    ordinaryCpu.push_back(c1 - c0);
    showingCpu.push_back(c2 - c1);
    if (!house.covering()) std::fprintf(stderr, "round %d: no interstitial was up\n", r);
    eng::ScriptEvent back;
    back.kind = eng::ScriptEvent::Kind::Back;
    back.t = e.unscaledTime();
    input->push(back);
    e.run(70);  // closed, then the fresh interstitial loads
  }
  e.setRenderer(nullptr);
  std::printf("rounds %d; the first three (ordinary / showing):", rounds);
  for (int r = 0; r < std::min(rounds, 3); ++r) std::printf(" %.2f / %.2f ms", ordinary[size_t(r)], showing[size_t(r)]);
  std::printf("\n");
  std::printf("ordinary frame:  median %.2f ms, worst %.2f ms\n", median(ordinary),
              *std::max_element(ordinary.begin(), ordinary.end()));
  std::printf("showing frame:   median %.2f ms, worst %.2f ms, first %.2f ms\n", median(showing),
              *std::max_element(showing.begin(), showing.end()), showing.front());
  std::printf("ratio of medians %.2f\n", median(showing) / median(ordinary));
  std::printf("process CPU: ordinary median %.2f ms, showing median %.2f ms, worst %.2f / %.2f ms\n",
              median(ordinaryCpu), median(showingCpu), *std::max_element(ordinaryCpu.begin(), ordinaryCpu.end()),
              *std::max_element(showingCpu.begin(), showingCpu.end()));
  std::filesystem::remove(cfg.prefsPath);
  return 0;
}
