// Scene and template files: each input is loaded as a scene (beside the game's real scenes,
// which it may include) and as a template, through a real engine's loader. A bad file must
// end in a DataError; anything else escaping is a fault.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game.h"
#include "platform/headless/null_audio.h"
#include "platform/core/engine.h"
#include "platform/headless/script_input.h"
#include "platform/scene/scene_loader.h"

namespace fs = std::filesystem;

namespace {

std::string gAssets;
std::unique_ptr<eng::Engine> gEngine;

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
  cfg.logPath = gAssets + "/log.txt";
  gEngine = std::make_unique<eng::Engine>(cfg, std::make_unique<eng::ScriptInput>(std::vector<eng::ScriptEvent>{}),
                                          std::make_unique<eng::NullAudio>());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  write(fs::path(gAssets) / "scenes/fuzz.json", bytes);
  write(fs::path(gAssets) / "templates/Fuzz.json", bytes);
  eng::SceneLoader loader(*gEngine, gEngine->config().assets);
  try {
    loader.scene("fuzz.json");
  } catch (const eng::DataError&) {
  }
  try {
    loader.objectTemplate("Fuzz");
  } catch (const eng::DataError&) {
  }
  return 0;
}
