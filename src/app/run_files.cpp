#include "app/run_files.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <unistd.h>

#include "platform/prefs/store.h"

namespace app {

std::string userFolder() {
  const std::string store = eng::PrefsStore::defaultPath();
  return store.substr(0, store.find_last_of('/') + 1);
}

std::string defaultLogPath(bool headless) { return userFolder() + (headless ? "headless.log" : "basketball.log"); }

RunFiles::RunFiles(const Options& o) : prefs_(o.prefs), log_(o.log) {
  // Also in a browser (?autoplay): the page's storage keeps the player's saves, not these.
  if (prefs_.empty() && (o.headless || o.autoplay)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "basketball-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      throw std::runtime_error("cannot make a scratch preferences store in " +
                               std::filesystem::temp_directory_path().string() + ": name one with --prefs");
    scratch_ = pattern;
    prefs_ = scratch_ + "/prefs.sqlite";
  }
#if !defined(__EMSCRIPTEN__)  // a page's log is its console
  // A home the game cannot write to costs the log, not the game.
  if (log_.empty()) log_ = access(userFolder().c_str(), W_OK) == 0 ? defaultLogPath(o.headless) : "/dev/null";
#endif
}

RunFiles::~RunFiles() {
  std::error_code ec;
  if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ec);
}

}  // namespace app
