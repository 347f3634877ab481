#pragma once
// The size the window system really gave the window. SDL takes a fullscreen request as
// granted at once; a window manager that refuses it (or none at all) leaves the window as
// it was while SDL goes on reporting the screen's size.
#include <optional>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace eng {

// The window's size on an X server, in pixels; nothing elsewhere (Wayland, offscreen, a
// browser), where SDL's own figure holds.
std::optional<glm::ivec2> windowSystemSize(SDL_Window* window);

}  // namespace eng
