#pragma once
// Frame timings and memory of a run, for --stats: what a player feels (wall-clock frame
// time, time to the first frame) and what the machine pays (CPU time of the loop's thread
// per frame, outside drawing and outside the GL driver; CPU of every thread; memory).
// Keys with "Cpu" in their name are CPU time; the others are wall-clock time.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace app {

// When the process started, as near as main() can tell.
std::chrono::steady_clock::time_point processStart();

// One frame, in seconds. Wall: the whole frame, its gathering and drawing, and of that the
// GL calls and showing the frame. CPU (the loop's thread): the same three.
struct FrameSample {
  double wall = 0, renderWall = 0, glWall = 0;
  double cpu = 0, renderCpu = 0, glCpu = 0;
  bool drawn = true;  // false: equal to the last frame, nothing drawn or shown
  bool newScene = false;  // a scene other than the last frame's was loaded at its end
};

class FrameStats {
 public:
  void reserve(size_t frames) { frames_.reserve(frames); }
  void add(const FrameSample& f) { frames_.push_back(f); }
  // The first frame on screen; the CPU share of the run counts from here.
  void firstFrameShown();
  // A count of the run's own, written under `key` (the last one given wins).
  void count(const std::string& key, long n);
  void write(const std::string& path) const;

 private:
  static double msSince(std::chrono::steady_clock::time_point t);
  std::vector<FrameSample> frames_;
  double firstFrameMs_ = -1;
  double firstFrameUnixMs_ = -1;
  double cpuAtFirstFrame_ = 0;  // process CPU seconds then
  std::vector<std::pair<std::string, long>> counts_;
};

// CPU seconds of the whole process so far (every thread, user and system).
double processCpuSeconds();

}  // namespace app
