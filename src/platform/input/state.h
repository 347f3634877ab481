#pragma once
// What the device reported for one frame. Backends (scripted, SDL) fill it; the Input
// facility reads it. Positions are pixels with the origin at the bottom-left.
#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// More fingers than any screen reports at once: a touch beyond them is dropped, so that
// a flood of contacts costs each frame no more than these.
inline constexpr std::size_t kMostTouches = 64;

// When a touch event happened, in seconds. A backend writes the device's own clock (the
// event's timestamp); the engine turns it into the touch clock (Input::time()) before the
// game reads it. kNow: at this frame's poll.
inline constexpr double kNow = std::numeric_limits<double>::quiet_NaN();

struct TouchSample {
  Vec2 position{0, 0};
  double time = kNow;
};

// The moves of a touch between two frames that one Moved keeps, oldest first: a finger
// reports 60 to 240 a second, and where a swipe passes its thresholds is among the first.
// Beyond them the last slot takes the latest move.
inline constexpr std::size_t kMostSamples = 16;

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};
  double time = kNow;  // of the event that put it at `position` (Began: the down, Ended: the lift)

  // Moved: where the finger went since the last frame, oldest first and ending at
  // `position`; empty for a Moved made without its moves (which stands for one, at `time`).
  std::span<const TouchSample> moves() const { return {samples.data(), sampleCount}; }
  std::span<TouchSample> moves() { return {samples.data(), sampleCount}; }
  void addMove(Vec2 p, double t) {
    samples[sampleCount < kMostSamples ? sampleCount++ : kMostSamples - 1] = {p, t};
    position = p;
    time = t;
  }
  void clearMoves() { sampleCount = 0; }

  std::array<TouchSample, kMostSamples> samples{};
  std::size_t sampleCount = 0;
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
  double clock = kNow;  // the device's input clock at this poll (the engine's own when kNow)

  void clearEdges() {
    touches.clear();
    buttonsDown.clear();
    buttonsUp.clear();
    for (int i = 0; i < 3; ++i) mouseDown[i] = mouseUp[i] = false;
    backDown = false;
    clock = kNow;
  }
};

// Fills the next frame's input. `now` is seconds since start in real time: the frames'
// intervals summed, uncapped (time scale does not apply).
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void poll(InputFrame& frame, double now) = 0;
};

}  // namespace eng
