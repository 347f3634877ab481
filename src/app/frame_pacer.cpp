#include "app/frame_pacer.h"

#include <algorithm>

namespace app {

FramePacer::FramePacer(int displayHz, int capHz, bool vsync) {
  const int display = displayHz > 0 ? displayHz : 60;
  const int rate = capHz > 0 ? std::min(capHz, display) : display;
  displayPeriod_ = 1.0 / display;
  period_ = 1.0 / rate;
  trusted_ = vsync;
}

double FramePacer::afterFrame(double now, bool shown) {
  if (next_ < 0) next_ = now;
  // Two shown frames in a row closer than the display allows: the swap did not wait.
  if (trusted_ && shown && lastShown_ >= 0 && judged_ < kJudgeFrames) {
    ++judged_;
    if (now - lastShown_ < 0.75 * displayPeriod_) ++fast_;
    if (judged_ == kJudgeFrames && fast_ * 2 > kJudgeFrames) trusted_ = false;
  }
  lastShown_ = shown ? now : -1;

  // A shown frame at the display's own rate was paced by the swap itself.
  if (shown && trusted_ && period_ <= displayPeriod_ * 1.01) {
    next_ = now;
    return 0;
  }
  next_ += period_;
  // Far behind (a stall, a slow frame): start afresh rather than rush to catch up.
  if (next_ < now - period_) next_ = now;
  return std::max(0.0, next_ - now);
}

}  // namespace app
