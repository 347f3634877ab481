/*
 * Asks the X server for a window's size through an Xlib function found at run time, and answers
 * nothing when a step fails, so that the caller can fall back on SDL's figure.
 */
#include "platform/sdl/window_geometry.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define BB_X11_GEOMETRY 1
#endif

namespace eng {

std::optional<glm::ivec2> windowSystemSize(SDL_Window* window) {
#if defined(BB_X11_GEOMETRY)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  // Xlib is SDL's, loaded by its X11 driver: the game links nothing of X itself.
  static const auto getGeometry = [] {
    // RTLD_NOLOAD finds only a copy already in the process. The static keeps the first result,
    // even a null one, so the X11 check above has to come first.
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return lib ? reinterpret_cast<decltype(&XGetGeometry)>(dlsym(lib, "XGetGeometry")) : nullptr;
  }();
  if (!getGeometry) return std::nullopt;
  ::Window root;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth))
    return std::nullopt;
  return glm::ivec2(int(w), int(h));
#else
  (void)window;
  return std::nullopt;
#endif
}

}  // namespace eng
