// The browser page as the game's host: the page's display frames drive the loop, the
// preferences file lives on the page's persistent storage (IndexedDB, through storage.js,
// shared by every tab of the page) and the page reads the game's state through the
// functions exported here.
#include "platform/sdl/host.h"
#include "platform/haptics/haptics.h"
#include "platform/prefs/store.h"
#include "platform/web/event_times.h"

#include <SDL.h>
#include <emscripten.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

namespace eng::host {
namespace {

struct Loop {
  std::function<bool()> frame;
  std::function<void()> finish;
};
std::unique_ptr<Loop> gLoop;
// What holds the game still, a bit each, set by page.js (0: the portrait card, 1: a hidden
// page).
unsigned gHolds = 0;
std::function<std::string()> gState;
std::string gStateText;
// The store storage.js folds into the stored file, and what its exchange in flight carries.
std::function<PrefsStore*()> gPrefs;
std::uint64_t gExchangeUpTo = 0;

// What each frame costs the page, for measurements from outside.
struct FrameCost {
  double totalMs = 0, worstMs = 0;
  int frames = 0;
} gCost;

// Named arguments: clang refuses EM_ASM's $0 under -Wpedantic -Werror.
EM_JS(void, vibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});

// storage.js leaves the browser's reason here when it refused persistent storage.
EM_JS(char*, storageProblem, (), {
  var p = Module.bbStorageProblem;
  return p ? allocateUTF8(String(p)) : 0;
});

void end() {
  emscripten_cancel_main_loop();
  std::unique_ptr<Loop> loop = std::move(gLoop);
  try {
    if (loop && loop->finish) loop->finish();
  } catch (const std::exception& e) {
    emscripten_log(EM_LOG_ERROR, "basketball: %s", e.what());
  }
  EM_ASM({ if (Module.bbEnded) Module.bbEnded(); });
}

void step() {
  if (!gLoop) return;
  const double start = emscripten_get_now();
  bool more = false;
  try {
    more = gLoop->frame();
  } catch (const std::exception& e) {
    emscripten_log(EM_LOG_ERROR, "basketball: %s", e.what());
  }
  const double ms = emscripten_get_now() - start;
  gCost.totalMs += ms;
  gCost.worstMs = ms > gCost.worstMs ? ms : gCost.worstMs;
  ++gCost.frames;
  if (!more) end();
}

}  // namespace

void start(const Log& log) {
  // The game's log is a debug log: on the page's console it is information, not a warning
  // (the runtime's own complaints still come as warnings, a frame's failure as an error).
  dup2(STDOUT_FILENO, STDERR_FILENO);
  if (char* problem = storageProblem()) {
    if (log)
      log(std::string("prefs: the browser refuses persistent storage (") + problem +
          "), so settings last only for this visit");
    std::free(problem);
  }
}

void run(std::function<bool()> frame, std::function<void()> finish) {
  stampInputByThePage();  // the window, and so SDL's event handlers, are there by now
  gLoop = std::make_unique<Loop>(Loop{std::move(frame), std::move(finish)});
  // 0 frames per second: the browser's own display rate. run() returns and the page lives on.
  emscripten_set_main_loop(step, 0, 0);
}

bool hasThreads() { return false; }
bool pacesFrames() { return true; }
bool glesOnly() { return true; }
bool holdsGame() { return gHolds != 0; }

// The phone's motor, where the browser has one (navigator.vibrate takes milliseconds and
// cannot vary the strength).
HapticsDevice& haptics() {
  struct Vibrate : HapticsDevice {
    void pulse(float, float seconds) override { vibrate(int(seconds * 1000.f)); }
  };
  static Vibrate v;
  return v;
}

void prefsSaved() {
  EM_ASM({ if (Module.bbPersist) Module.bbPersist(); });
}

void sharePrefs(std::function<PrefsStore*()> store) {
  gPrefs = std::move(store);
  prefsSaved();  // what the start wrote before the store was shared
}

void exposeState(std::function<std::string()> state) { gState = std::move(state); }

}  // namespace eng::host

// Called by the page.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* bb_state() {
  using namespace eng::host;
  gStateText = gState ? gState() : std::string("null");
  return gStateText.c_str();
}

// What of the game's memory is taken: up to the heap's top (the program's data, its stack
// and the heap as far as it ever reached; the rest is room to grow into), and of that the
// blocks in use now. In MB.
EMSCRIPTEN_KEEPALIVE double bb_heap_top_mb() {
  return static_cast<double>(reinterpret_cast<std::uintptr_t>(sbrk(0))) / 1048576.0;
}
EMSCRIPTEN_KEEPALIVE double bb_heap_used_mb() { return static_cast<double>(mallinfo().uordblks) / 1048576.0; }

// The browser's back gesture during a match: the phone's back key, never a page change.
EMSCRIPTEN_KEEPALIVE void bb_back() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
  }
}

// The page holds the game still for `reason` (on) or lets it go on (off).
EMSCRIPTEN_KEEPALIVE void bb_hold(int reason, int on) {
  const unsigned bit = 1u << (unsigned(reason) & 31u);
  eng::host::gHolds = on ? eng::host::gHolds | bit : eng::host::gHolds & ~bit;
}

// The store's file, where storage.js keeps it; "" while there is none.
EMSCRIPTEN_KEEPALIVE const char* bb_prefs_path() {
  using namespace eng::host;
  eng::PrefsStore* store = gPrefs ? gPrefs() : nullptr;
  return store ? store->path().c_str() : "";
}

// Where storage.js puts the stored file (and its sidecars) for an exchange: a folder of
// its own, which it empties first, outside the stored folder.
EMSCRIPTEN_KEEPALIVE const char* bb_prefs_copy_path() { return "/tmp/stored-prefs/prefs.sqlite"; }

// Folds the store into the stored file storage.js put at bb_prefs_copy_path() (see
// PrefsStore::exchange): 1 when that worked, plus 2 when the copy must be stored again,
// plus 4 when it brought values of another tab.
EMSCRIPTEN_KEEPALIVE int bb_prefs_exchange() {
  using namespace eng::host;
  eng::PrefsStore* store = gPrefs ? gPrefs() : nullptr;
  if (!store) return 0;
  try {
    const eng::PrefsStore::Exchange e = store->exchange(bb_prefs_copy_path());
    gExchangeUpTo = e.upTo;
    return (e.ok ? 1 : 0) | (e.copyChanged ? 2 : 0) | (e.adopted ? 4 : 0);
  } catch (const std::exception& e) {
    emscripten_log(EM_LOG_ERROR, "basketball: %s", e.what());
    return 0;
  }
}

// The copy of the last exchange is stored.
EMSCRIPTEN_KEEPALIVE void bb_prefs_stored() {
  using namespace eng::host;
  if (eng::PrefsStore* store = gPrefs ? gPrefs() : nullptr) store->exchanged(gExchangeUpTo);
}

EMSCRIPTEN_KEEPALIVE int bb_cost_frames() { return eng::host::gCost.frames; }
EMSCRIPTEN_KEEPALIVE double bb_cost_total_ms() { return eng::host::gCost.totalMs; }
EMSCRIPTEN_KEEPALIVE double bb_cost_worst_ms() { return eng::host::gCost.worstMs; }
EMSCRIPTEN_KEEPALIVE void bb_cost_reset() { eng::host::gCost = {}; }

}  // extern "C"
