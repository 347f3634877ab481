/*
 * Turns a host hold into zero frame time and lost focus.
 */
#include "app/host_hold.h"

#include <SDL.h>

#include "platform/sdl/host.h"

namespace app {

float HostHold::frameTime(float dt) {
  const bool held = eng::host::holdsGame();
  if (held && !held_) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
  }
  held_ = held;
  if (!held) return dt;
  // Window events lie outside this range, so the focus loss pushed above survives.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MULTIGESTURE);  // keys, mouse, fingers, gestures
  return 0.f;
}

}  // namespace app
