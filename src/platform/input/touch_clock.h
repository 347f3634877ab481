#pragma once
// The clock a finger is measured by. Its seconds are the device's own, from the touch
// events' timestamps, so a swipe's half second and a hold's length are what the finger did
// however far apart the frames come (a slow phone's frames are capped at a tenth of a
// second of game time each; the finger's time is not). It stands still while the game
// does: paused (time scale 0), or held under an ad or the portrait card.
#include "platform/input/state.h"

namespace eng {

class TouchClock {
 public:
  // Moves the clock to this poll (`frame.clock`, or `fallback` when the backend has no
  // clock), running at `rate` since the last (the time scale; 0 in a held frame), and
  // puts the frame's touch times on it: an event between the last poll and this one falls
  // between the two readings, one stamped kNow at this one.
  void advance(InputFrame& frame, double fallback, double rate);
  double now() const { return now_; }
  void reset() { *this = TouchClock{}; }

 private:
  double device_ = kNow;  // the device's clock at the last poll
  double now_ = 0;
};

}  // namespace eng
