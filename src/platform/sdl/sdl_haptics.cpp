/*
 * Rumbles a game controller, looking for one again at each pulse while none is open or the open
 * one was unplugged.
 */
#include "platform/sdl/sdl_haptics.h"

#include <SDL.h>

namespace eng {

void SdlRumble::pulse(float strength, float seconds) {
  if (!started_) started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started_) return;
  if (pad_ && !SDL_GameControllerGetAttached(pad_)) {
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
  }
  for (int i = 0; !pad_ && i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
  if (!pad_) return;
  // Both motors get the same level: strength 0.5 becomes 32767, and 0.25 s becomes 250 ms.
  const auto level = Uint16(strength * 65535.f);
  SDL_GameControllerRumble(pad_, level, level, Uint32(seconds * 1000.f));
}

}  // namespace eng
