// Scene and template files: each input is loaded as a scene (beside the game's real scenes,
// which it may include) and as a template, and what loads is played for a few dozen
// headless frames: physics, every hook, routines and the render gathering. A value that
// loads and then overflows in play is as much a fault as a loader that crashes. A bad file
// must end in a DataError (logged, the game goes on); anything else escaping is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game.h"
#include "platform/headless/null_audio.h"
#include "platform/engine/engine.h"
#include "platform/headless/script_input.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace fs = std::filesystem;

namespace {

std::string gAssets;
// Never destroyed: at exit the game's own statics may already be gone before it.
eng::Engine* gEngine = nullptr;

void write(const fs::path& p, std::string_view bytes) {
  std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory where there is a tmpfs: every write here is synced, and a disk makes that slow.
  std::string tmpl = (fs::path(fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path()) / "bb-fuzz-scenes-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) std::abort();
  gAssets = tmpl;
  // The real asset folder, file by file, so that the fuzzed files sit beside the real ones.
  const fs::path real = eng::AssetPaths::defaults().source;
  for (const auto& e : fs::recursive_directory_iterator(real)) {
    const fs::path rel = fs::relative(e.path(), real), to = fs::path(gAssets) / rel;
    if (e.is_directory()) fs::create_directories(to);
    else if (rel != "scenes/scenes.json") fs::create_symlink(e.path(), to);
  }
  std::ifstream in(real / "scenes/scenes.json");
  std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  list.insert(list.find('[') + 1, R"({"name": "Fuzz", "file": "fuzz.json"},)");
  write(fs::path(gAssets) / "scenes/scenes.json", list);

  app::registerAllComponents();
  eng::EngineConfig cfg;
  cfg.assets.source = gAssets;
  cfg.prefsPath = gAssets + "/prefs.sqlite";
  cfg.logPath = "/dev/null";  // a line for every bad input would fill the tmpfs
  gEngine = new eng::Engine(cfg, std::make_unique<eng::ScriptInput>(std::vector<eng::ScriptEvent>{}),
                                          std::make_unique<eng::NullAudio>());
  return 0;
}

// Frames each input plays: enough for starts, a few physics steps, routines that wait
// and a template made during play.
constexpr int kFrames = 24;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  write(fs::path(gAssets) / "scenes/fuzz.json", bytes);
  write(fs::path(gAssets) / "templates/Fuzz.json", bytes);
  eng::Engine& e = *gEngine;
  // Nothing of the last input lives on: its objects (kept across loads too) go, class
  // values start over, and the files are read anew.
  const auto objects = e.objects();
  for (const auto& o : objects)
    if (!o->destroyed()) e.destroy(*o);
  eng::Registry::instance().resetClassValues();
  e.setTimeScale(1.f);
  e.rereadSceneFiles();
  e.loadScene("Fuzz");
  for (int i = 0; i < kFrames; ++i) {
    e.frame();
    e.gatherRenderFrame();
    if (i == 1) {
      try {
        e.instantiate(e.objectTemplate("Fuzz"), eng::Vec3(0.f), eng::Quat(1.f, 0.f, 0.f, 0.f));
      } catch (const eng::DataError&) {
      }
    }
  }
  return 0;
}
