#pragma once
// Frame timings and memory of a run, for --stats: what a player feels (frame time, time
// to the first frame) and what the machine pays (CPU per frame outside drawing, memory).
#include <chrono>
#include <string>
#include <vector>

namespace app {

// When the process started, as near as main() can tell.
std::chrono::steady_clock::time_point processStart();

class FrameStats {
 public:
  void reserve(size_t frames) { frame_.reserve(frames); game_.reserve(frames); render_.reserve(frames); }
  // A whole frame's wall time and the part of it spent gathering and drawing.
  void add(double frameSeconds, double renderSeconds);
  void firstFrameShown() { if (firstFrameMs_ < 0) firstFrameMs_ = msSince(processStart()); }
  void write(const std::string& path) const;

 private:
  static double msSince(std::chrono::steady_clock::time_point t);
  std::vector<double> frame_, game_, render_;
  double firstFrameMs_ = -1;
};

}  // namespace app
