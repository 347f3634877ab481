#include "platform/sdl/host.h"
#include "platform/sdl/sdl_haptics.h"

namespace eng::host {

void start(const Log&) {}

void run(std::function<bool()> frame, std::function<void()> finish) {
  while (frame()) {
  }
  if (finish) finish();
}

bool hasThreads() { return true; }
bool pacesFrames() { return false; }
bool glesOnly() { return false; }
bool holdsGame() { return false; }

HapticsDevice& haptics() {
  static SdlRumble rumble;
  return rumble;
}

// Every set is already on disk when the store's commit returns, in the one file that every
// copy of the game opens itself.
void prefsSaved() {}
void sharePrefs(std::function<PrefsStore*()>) {}

// A desktop run writes its state with --state at the end instead.
void exposeState(std::function<std::string()>) {}

}  // namespace eng::host
