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
}  // namespace

std::chrono::steady_clock::time_point processStart() { return kStart; }

double FrameStats::msSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void FrameStats::add(double frameSeconds, double renderSeconds) {
  frame_.push_back(frameSeconds * 1e3);
  render_.push_back(renderSeconds * 1e3);
  game_.push_back((frameSeconds - renderSeconds) * 1e3);
}

void FrameStats::write(const std::string& path) const {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  nlohmann::ordered_json j;
  j["frames"] = frame_.size();
  j["frameMsMedian"] = median(frame_);
  j["frameMsWorst"] = worst(frame_);
  j["gameMsMedian"] = median(game_);  // everything but gathering and drawing
  j["gameMsWorst"] = worst(game_);
  j["renderMsMedian"] = median(render_);
  j["firstFrameMs"] = firstFrameMs_;
  j["peakResidentMB"] = double(ru.ru_maxrss) / 1024.0;
  std::ofstream out(path);
  if (!out) throw std::runtime_error("cannot write the stats file " + path);
  out << j.dump(2) << "\n";
}

}  // namespace app
