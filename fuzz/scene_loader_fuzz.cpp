// Scene and template files: each input is loaded as a scene (beside the game's real scenes,
// which it may include) and as a template, and what loads is played for a few dozen
// headless frames: physics, every hook, routines and the render gathering. A value that
// loads and then overflows in play is as much a fault as a loader that crashes. A bad file
// must end in a DataError (logged, the game goes on); anything else escaping is a fault.
#include <sqlite3.h>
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
#include "platform/prefs/store.h"

namespace fs = std::filesystem;

namespace {

std::string gAssets;
// Never destroyed: at exit the game's own statics may already be gone before it.
eng::Engine* gEngine = nullptr;
sqlite3* gStore = nullptr;  // the engine's preferences, as another program sees them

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
  if (sqlite3_open(cfg.prefsPath.c_str(), &gStore) != SQLITE_OK) std::abort();
  return 0;
}

// Frames each input plays: enough for starts, a few physics steps, routines that wait
// and a template made during play. The picture is gathered every third frame and on the
// last: gathering reads what the frames changed, and every frame of it was a third of a
// long scene's run.
constexpr int kFrames = 24;
constexpr int kGatherEvery = 3;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  write(fs::path(gAssets) / "scenes/fuzz.json", bytes);
  write(fs::path(gAssets) / "templates/Fuzz.json", bytes);
  eng::Engine& e = *gEngine;
  // Each input starts from a new run's state, or what one input left would change what the
  // next does, and a crash found would not come back from its input alone. The game's own
  // scenes and templates, which never change, stay parsed from the first input that used
  // them; the fuzzed files are read anew. The stored preferences go as another program
  // would take them away (one look when there are none).
  e.startOver();
  if (!e.prefs().all().empty() && sqlite3_exec(gStore, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
    std::abort();
  e.rereadSceneFiles({"fuzz.json"}, {"Fuzz"});
  e.loadScene("Fuzz");
  for (int i = 0; i < kFrames; ++i) {
    e.frame();
    if (i % kGatherEvery == 0 || i == kFrames - 1) e.gatherRenderFrame();
    if (i == 1) {
      try {
        e.instantiate(e.objectTemplate("Fuzz"), eng::Vec3(0.f), eng::Quat(1.f, 0.f, 0.f, 0.f));
      } catch (const eng::DataError&) {
      }
    }
  }
  return 0;
}
