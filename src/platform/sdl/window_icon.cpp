/*
 * Decodes a PNG into plain bytes, then in a separate step wraps them in a temporary surface for
 * the window; empty pixels carry a failed read from one to the other.
 */
#include "platform/sdl/window_icon.h"

#include <SDL.h>
#include <stb/stb_image.h>

#include <memory>

#include "platform/sdl/decode_budget.h"

namespace eng {

WindowIcon readWindowIcon(const std::string& pngPath) {
  WindowIcon icon;
  if (!imageOverBudget(pngPath).empty()) return icon;
  int channels = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels{
      stbi_load(pngPath.c_str(), &icon.width, &icon.height, &channels, 4), stbi_image_free};
  // stb was asked for 4 channels whatever the file holds, so a 64 by 64 icon copies 64 * 64 * 4 =
  // 16384 bytes.
  if (pixels) icon.pixels.assign(pixels.get(), pixels.get() + std::size_t(icon.width) * std::size_t(icon.height) * 4);
  return icon;
}

bool setWindowIcon(SDL_Window* window, const WindowIcon& icon) {
  if (icon.pixels.empty()) return false;
  // SDL only reads the pixels, and keeps its own copy.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(icon.pixels.data()), icon.width,
                                                            icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace eng
