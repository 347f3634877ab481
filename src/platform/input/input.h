#pragma once
// Touches, mouse, named buttons and the back key for the current frame.
// Positions are pixels with the origin at the bottom-left of the screen.
#include <string_view>

#include "platform/input/state.h"

namespace eng::Input {
int touchCount();
// Now on the clock that touches are measured by: the device's seconds since start, not
// counting what the game stood still through (touch_clock.h). Touch times are on it.
double time();
const Touch& getTouch(int index);
Vec2 mousePosition();
bool getMouseButtonDown(int button);
bool getMouseButtonUp(int button);
// Named buttons, bound to keys by the input settings file.
bool getButtonDown(std::string_view name);
bool getButtonUp(std::string_view name);
// The device's back key went down this frame.
bool backKeyDown();
}  // namespace eng::Input
