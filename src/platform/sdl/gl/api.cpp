/*
 * Fills the shared table `gl` through SDL, which needs a current context; a name that SDL cannot
 * find leaves a null pointer in the table.
 */
#include "platform/sdl/gl/api.h"

#include <SDL.h>

namespace eng {

GlApi gl;

std::string loadGl() {
  std::string missing;
  auto load = [&missing](const char* name) {
    void* p = SDL_GL_GetProcAddress(name);
    if (!p) missing += (missing.empty() ? "" : ", ") + std::string(name);
    return p;
  };
#define BB_GL_LOAD(name, upper) gl.name = reinterpret_cast<PFNGL##upper##PROC>(load("gl" #name));
  BB_GL_FUNCTIONS(BB_GL_LOAD)
#undef BB_GL_LOAD
  return missing;
}

}  // namespace eng
