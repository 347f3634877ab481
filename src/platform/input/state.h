#pragma once
// What the device reported for one frame. Backends (scripted, SDL) fill it; the Input
// facility reads it. Positions are pixels with the origin at the bottom-left.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// More fingers than any screen reports at once: a touch beyond them is dropped, so that
// a flood of contacts costs each frame no more than these.
inline constexpr std::size_t kMostTouches = 64;

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};
};

struct InputFrame {
  std::vector<Touch> touches;
  Vec2 mousePosition{0, 0};
  bool mouseHeld[3] = {false, false, false};
  bool mouseDown[3] = {false, false, false};
  bool mouseUp[3] = {false, false, false};
  std::vector<std::string> buttonsDown;  // named buttons that went down this frame
  std::vector<std::string> buttonsUp;
  std::vector<std::string> buttonsHeld;
  bool backDown = false;  // the device's back key went down this frame
  bool quit = false;      // the window was closed / the script asked to quit
  int screenWidth = 1280, screenHeight = 800;

  void clearEdges() {
    touches.clear();
    buttonsDown.clear();
    buttonsUp.clear();
    for (int i = 0; i < 3; ++i) mouseDown[i] = mouseUp[i] = false;
    backDown = false;
  }
};

// Fills the next frame's input. `unscaledTime` is seconds since start in real game-loop
// time (time scale does not apply).
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void poll(InputFrame& frame, double unscaledTime) = 0;
};

}  // namespace eng
