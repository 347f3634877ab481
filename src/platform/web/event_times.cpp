// A page's touches and mouse as the game measures them: at the moment the browser made
// each event (its timeStamp), not when SDL's handler ran. The browser holds moves back to
// its next display frame, and a busy page runs the handlers later still, so SDL's own
// stamp would put a slow page's swipe where the frames fell, not where the finger was.
#include "platform/web/event_times.h"

#include <SDL.h>
#include <emscripten.h>

namespace eng::host {
namespace {

// How long ago the event being dispatched now was made, in ms (0 outside an event).
EM_JS(double, dispatchedEventAgeMs, (), {
  var e = typeof window !== 'undefined' ? window.event : undefined;
  if (!e || typeof e.timeStamp !== 'number' || !(e.timeStamp > 0)) return 0;
  var age = performance.now() - e.timeStamp;
  return age > 0 && age < 60000 ? age : 0;
});

// SDL's handlers push their events while the browser dispatches the page's event, and
// SDL stamps each with its ticks then (performance.now() since it started).
int restamp(void*, SDL_Event* e) {
  switch (e->type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const Uint32 age = Uint32(dispatchedEventAgeMs() + 0.5);
      e->common.timestamp = e->common.timestamp > age ? e->common.timestamp - age : 0;
      break;
    }
    default:
      break;
  }
  return 1;
}

}  // namespace

void stampInputByThePage() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SDL_AddEventWatch(restamp, nullptr);
}

}  // namespace eng::host
