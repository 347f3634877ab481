#include "platform/input/touch_clock.h"

#include <algorithm>
#include <cmath>

namespace eng {

void TouchClock::advance(InputFrame& frame, double fallback, double rate) {
  const double device = std::isnan(frame.clock) ? fallback : frame.clock;
  // A clock that went back (a backend's restart) starts again from here.
  const double span = std::isnan(device_) ? 0.0 : std::max(0.0, device - device_);
  const double next = now_ + span * rate;
  // An event the game sees a frame or two late (a flick's lift behind its move, a slow
  // frame's moves behind the down) keeps its own distance to the last poll; none lies
  // past this one.
  auto onClock = [&](double t) {
    if (std::isnan(t)) return next;
    return t <= device_ ? now_ - (device_ - t) : std::min(now_ + (t - device_) * rate, next);
  };
  for (Touch& t : frame.touches) {
    t.time = std::isnan(device_) ? next : onClock(t.time);
    for (TouchSample& s : t.moves()) s.time = std::isnan(device_) ? next : onClock(s.time);
  }
  now_ = next;
  device_ = device;
}

}  // namespace eng
