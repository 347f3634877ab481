#pragma once
// The picture a window manager shows for the game's window (task bar, switcher).
#include <string>

struct SDL_Window;

namespace eng {

// Reads a PNG and hands it to the window; false (and the window keeps the system's
// default icon) when the file cannot be read.
bool setWindowIcon(SDL_Window* window, const std::string& pngPath);

}  // namespace eng
