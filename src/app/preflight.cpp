/*
 * Looks for reasons a run cannot work and returns the first one as a line of text. preflight goes
 * from the cheap checks to the dependent ones: the folders of the output files, then the game's
 * data, then the scene asked for, which can only be looked up once the list is known to be there.
 * It creates nothing. sceneNames serves both the error for an unknown scene and the help text.
 */
#include "app/preflight.h"

#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/resources.h"
#include "platform/scene/scene_loader.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// A setting that is present but empty counts as not set, so the message does not blame it for the
// folder.
bool overridden(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Where the game looked for its data and where else it would: an installed game's
// share/basketball beside its bin/, or the folder an environment setting names.
std::string missing(const char* what, const std::string& file, const std::string& folder, const char* setting,
                    const char* buildPlace, const char* inside) {
  // An empty installed place falls back to the general name, so the hint still reads as a path.
  std::string place = eng::AssetPaths::installedPlace();
  if (place.empty()) place = "share/basketball";
  return std::string(what) + " missing: no " + file + " in " + folder + " (" +
         (overridden(setting) ? std::string("from ") + setting : std::string(buildPlace)) +
         "); an installed game keeps it in " + place + "/" + inside + " (share/basketball beside its bin/), or " +
         setting + " names the folder";
}

// One marker file stands for each folder, the source data first. With the error_code overload a
// failed lookup gives false instead of throwing, so it is reported as missing data.
std::string missingData(const eng::AssetPaths& paths) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::path(paths.source) / "scenes/scenes.json", ec))
    return missing("the game's data is", "scenes/scenes.json", paths.source, "BB_ASSETS", "the build's source tree",
                   "assets");
  if (!fs::is_regular_file(fs::path(paths.built) / "catalog.json", ec))
    return missing("the generated art and sound are", "catalog.json", paths.built, "BB_BUILT_ASSETS",
                   "the build folder; build the game first", "built");
  return "";
}

// A file the run will write, into a folder that must already be there.
std::string missingFolder(const char* option, const std::string& path) {
  // An empty path means the option was not given. "shot.png" has no parent part and passes, as it
  // goes to the current folder; "out/shot.png" needs "out" to exist.
  if (path.empty()) return "";
  const fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  if (folder.empty() || fs::is_directory(folder, ec)) return "";
  return std::string(option) + " " + path + ": the folder " + folder.string() +
         " does not exist; create it first or name another";
}

}  // namespace

// Loads the list anew on each call. A failure comes back as text in brackets, so callers can put
// the result into a message without a try of their own.
std::string sceneNames() {
  const std::string list = eng::AssetPaths::defaults().source + "/scenes/scenes.json";
  try {
    std::string names;
    for (const auto& e : eng::SceneList::load(list).entries) names += (names.empty() ? "" : ", ") + e.name;
    return names;
  } catch (const std::exception& e) {
    return std::string("(cannot read the scene list: ") + e.what() + ")";
  }
}

std::string preflight(const Options& o) {
  // Holds pointers to the strings in `o`, not copies. The order here decides which option is named
  // when several have a bad folder.
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--screenshot", &o.screenshot}, {"--state", &o.state}, {"--stats", &o.stats},
      {"--record", &o.record},         {"--log", &o.log},     {"--prefs", &o.prefs},
  };
  for (const auto& [option, path] : outputs)
    if (std::string why = missingFolder(option, *path); !why.empty()) return why;
  const eng::AssetPaths paths = eng::AssetPaths::defaults();
  if (std::string why = missingData(paths); !why.empty()) return why;
  if (!o.scene.empty()) {
    try {
      // A negative index means the name is not in the list.
      if (eng::SceneList::load(paths.source + "/scenes/scenes.json").indexOf(o.scene) < 0)
        return "no scene named '" + o.scene + "'; the scenes are: " + sceneNames();
    } catch (const std::exception&) {
      // A broken list is the engine's to report, with its file and fault.
    }
  }
  return "";
}

}  // namespace app
