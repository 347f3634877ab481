#pragma once
// The picture a window manager shows for the game's window (task bar, switcher).
#include <string>
#include <vector>

struct SDL_Window;

namespace eng {

// An icon's pixels (RGBA, rows top-down), read on any thread; empty when the file cannot
// be read.
struct WindowIcon {
  std::vector<unsigned char> pixels;
  int width = 0, height = 0;
};
WindowIcon readWindowIcon(const std::string& pngPath);

// Hands it to the window; false (and the window keeps the system's default icon) when
// there is none.
bool setWindowIcon(SDL_Window* window, const WindowIcon& icon);

}  // namespace eng
