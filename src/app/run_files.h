#pragma once
// The files a run writes that the player did not name: the preferences store (a run that
// plays itself gets a scratch one, so it never touches the player's best scores) and the
// log file.
#include <string>

#include "app/options.h"

namespace app {

// The per-user folder of the windowed game's saves and log (made if missing), ending in '/'.
std::string userFolder();

// The windowed game's log, and the headless one's: beside the saves.
std::string defaultLogPath(bool headless);

class RunFiles {
 public:
  explicit RunFiles(const Options& o);
  ~RunFiles();
  RunFiles(const RunFiles&) = delete;
  RunFiles& operator=(const RunFiles&) = delete;
  // Empty: the player's own store.
  const std::string& prefs() const { return prefs_; }
  const std::string& log() const { return log_; }
  bool scratch() const { return !scratch_.empty(); }

 private:
  std::string scratch_;  // a folder of this run's own, removed at the end
  std::string prefs_, log_;
};

}  // namespace app
