#pragma once
// Holds the window loop to the display's refresh (or a lower chosen rate) wherever the
// swap does not: vsync refused, vsync asked for but not honoured (frames come faster than
// the display can show them, as under Xvfb), a rate below the display's, or a still frame
// that was not drawn at all. The clock is the caller's, in seconds, so tests can drive it.
namespace app {

class FramePacer {
 public:
  // `displayHz`: the display's refresh; `capHz`: the rate chosen (30 or 60; 0 for the
  // display's); `vsync`: the driver took a swap interval of 1.
  FramePacer(int displayHz, int capHz, bool vsync);

  // After a frame that ended at `now`, shown (swapped) or not: how long to wait before
  // the next one starts.
  double afterFrame(double now, bool shown);

  double period() const { return period_; }
  // Vsync is taken to hold the rate (until frames show it does not).
  bool trustsVsync() const { return trusted_; }

  // Shown frames in a row, this many, are enough to judge vsync.
  static constexpr int kJudgeFrames = 20;

 private:
  double period_, displayPeriod_;
  bool trusted_;
  double next_ = -1;        // when the next frame is due
  double lastShown_ = -1;   // end of the last frame, if it was shown
  int judged_ = 0, fast_ = 0;
};

}  // namespace app
