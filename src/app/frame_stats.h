#pragma once
// Frame timings and memory of a run, for --stats: what a player feels (frame time, time
// to the first frame) and what the machine pays (CPU per frame outside drawing and
// outside the GL driver, memory).
#include <chrono>
#include <string>
#include <vector>

namespace app {

// When the process started, as near as main() can tell.
std::chrono::steady_clock::time_point processStart();

class FrameStats {
 public:
  void reserve(size_t frames) {
    frame_.reserve(frames);
    game_.reserve(frames);
    render_.reserve(frames);
    outsideGl_.reserve(frames);
  }
  // A whole frame's wall time, the part of it spent gathering and drawing, and the part
  // of that spent in GL calls and showing the frame.
  void add(double frameSeconds, double renderSeconds, double glSeconds);
  void firstFrameShown();
  void write(const std::string& path) const;

 private:
  static double msSince(std::chrono::steady_clock::time_point t);
  std::vector<double> frame_, game_, render_, outsideGl_;
  double firstFrameMs_ = -1;
  double firstFrameUnixMs_ = -1;
};

}  // namespace app
