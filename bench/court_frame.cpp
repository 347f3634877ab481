// PlayMode's court frame as the game plays it, for instruction counts: the real scene
// and assets, a throw every three seconds through scripted touches (the autoplayer's own
// work stays out), every frame gathered for a renderer that draws nothing. The frames
// that count run inside courtFrames(), so that callgrind can count them alone
// (bench/instructions.sh): all of it, and of it Bullet's step.
//   court_frame [FRAMES]   (default 600, after 120 uncounted frames)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/house_ads_gate.h"
#include "app/game.h"
#include "platform/engine/engine.h"
#include "platform/headless/null_audio.h"
#include "platform/headless/script_input.h"
#include "platform/render/frame.h"

namespace {

// Stands in for the GPU: the frame is gathered and handed over, nothing is drawn.
class NoDraw : public eng::Renderer {
 public:
  void draw(const eng::RenderFrame& f) override { meshes_ += f.meshes.size(); }
  bool screenshot(const std::string&) override { return false; }
  size_t meshes_ = 0;
};

// The swipe of scripts/inputs/flight.txt, every three seconds.
std::vector<eng::ScriptEvent> throws(double seconds) {
  std::string text;
  for (double t = 0.5; t < seconds; t += 3) {
    char line[160];
    std::snprintf(line, sizeof line, "%.2f touch 1 began 320 100\n%.2f touch 1 moved 320 200\n%.2f touch 1 ended 320 210\n",
                  t, t + 0.05, t + 0.4);
    text += line;
  }
  return eng::parseInputScript(text);
}

}  // namespace

extern "C" __attribute__((noinline)) void courtFrames(eng::Engine* e, int frames) {
  for (int i = 0; i < frames && !e->quitRequested(); ++i) e->frame();
}

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  app::registerAllComponents();
  const auto prefs = std::filesystem::temp_directory_path() / ("bb-court-frame-" + std::to_string(getpid()) + ".sqlite");
  eng::EngineConfig cfg;
  cfg.firstScene = "PlayMode";
  cfg.prefsPath = prefs.string();
  cfg.logPath = "/dev/null";
  eng::Engine e(cfg, std::make_unique<eng::ScriptInput>(throws((frames + 120) / 60.0)), std::make_unique<eng::NullAudio>());
  NoDraw renderer;
  e.setRenderer(&renderer);
  app::installHouseAds(e);
  e.start();
  for (int i = 0; i < 120; ++i) e.frame();  // uncounted: the first throw is on its way
  courtFrames(&e, frames);
  e.setRenderer(nullptr);
  std::printf("%d frames, %zu meshes handed over\n", e.frameCount(), renderer.meshes_);
  std::filesystem::remove(prefs);
  return 0;
}
