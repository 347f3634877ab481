#include "app/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace app {

namespace {
const auto kStart = std::chrono::steady_clock::now();

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The kernel's own peak resident size (VmHWM), in MB; -1 where there is no /proc.
double vmHwmMB() {
  std::ifstream in("/proc/self/status");
  std::string key;
  double kb = 0;
  while (in >> key)
    if (key == "VmHWM:" && in >> kb) return kb / 1024.0;
  return -1;
}
}  // namespace

std::chrono::steady_clock::time_point processStart() { return kStart; }

double FrameStats::msSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void FrameStats::firstFrameShown() {
  if (firstFrameMs_ >= 0) return;
  firstFrameMs_ = msSince(processStart());
  // Wall-clock too, so that a script can count from the moment it launched the game.
  firstFrameUnixMs_ = std::chrono::duration<double, std::milli>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
}

void FrameStats::add(double frameSeconds, double renderSeconds, double glSeconds) {
  frame_.push_back(frameSeconds * 1e3);
  render_.push_back(renderSeconds * 1e3);
  game_.push_back((frameSeconds - renderSeconds) * 1e3);
  outsideGl_.push_back((frameSeconds - glSeconds) * 1e3);
}

void FrameStats::write(const std::string& path) const {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  nlohmann::ordered_json j;
  j["frames"] = frame_.size();
  j["frameMsMedian"] = median(frame_);
  j["frameMsWorst"] = worst(frame_);
  // The first frame compiles shaders and loads what it shows; this is the steady worst.
  j["frameMsWorstAfterFirst"] =
      frame_.size() > 1 ? *std::max_element(frame_.begin() + 1, frame_.end()) : 0.0;
  j["gameMsMedian"] = median(game_);  // everything but gathering and drawing
  j["gameMsWorst"] = worst(game_);
  j["outsideGlMsMedian"] = median(outsideGl_);  // game, gathering, culling and layout
  j["outsideGlMsWorst"] = worst(outsideGl_);
  j["renderMsMedian"] = median(render_);
  j["firstFrameMs"] = firstFrameMs_;
  j["firstFrameUnixMs"] = firstFrameUnixMs_;
  j["peakResidentMB"] = double(ru.ru_maxrss) / 1024.0;
  j["vmHwmMB"] = vmHwmMB();
  std::ofstream out(path);
  if (!out) throw std::runtime_error("cannot write the stats file " + path);
  out << j.dump(2) << "\n";
}

}  // namespace app
