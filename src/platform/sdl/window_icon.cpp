#include "platform/sdl/window_icon.h"

#include <SDL.h>
#include <stb/stb_image.h>

#include <memory>

#include "platform/sdl/decode_budget.h"

namespace eng {

bool setWindowIcon(SDL_Window* window, const std::string& pngPath) {
  int w = 0, h = 0, channels = 0;
  if (!imageOverBudget(pngPath).empty()) return false;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{stbi_load(pngPath.c_str(), &w, &h, &channels, 4),
                                                         stbi_image_free};
  if (!pixels) return false;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  SDL_SetWindowIcon(window, surface);  // SDL keeps its own copy
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace eng
