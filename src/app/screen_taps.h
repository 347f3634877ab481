#pragma once
// The autoplayer's taps between matches: the play button of the main menu, and restart
// once a match has ended, so one run goes menu -> match -> game over -> restart. Each tap
// waits a moment after its screen appears, the way a player would look first. A
// full-screen ad comes first: its close button is tapped as soon as it shows.
#include "platform/input/state.h"

namespace app {

class ScreenTaps {
 public:
  static constexpr int kFinger = 8;      // apart from the throwing finger
  static constexpr double kDwell = 1.0;  // seconds a screen is shown before the tap

  // Adds this frame's part of a tap (down, then up the next frame) when the screen on
  // show wants one; true if it touched the screen or an ad covers it.
  bool poll(eng::InputFrame& frame, double now);

 private:
  bool down_ = false;
  bool waiting_ = false;
  double tapAt_ = 0;
  eng::Vec2 at_{0, 0};
};

}  // namespace app
