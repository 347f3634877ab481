#include "app/frame_stats.h"

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/output_file.h"

namespace app {

namespace {
const auto kStart = std::chrono::steady_clock::now();

using Pick = std::function<double(const FrameSample&)>;

std::vector<double> msOf(const std::vector<FrameSample>& frames, const Pick& pick, bool drawnOnly = false) {
  std::vector<double> v;
  v.reserve(frames.size());
  for (const FrameSample& f : frames)
    if (!drawnOnly || f.drawn) v.push_back(pick(f) * 1e3);
  return v;
}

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

// CPU time of each live thread of the process, by name (the GL driver's, the mixer's...),
// in ms: the scheduler's nanosecond count where the kernel keeps one, else clock ticks.
nlohmann::ordered_json threadCpu() {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  DIR* dir = opendir("/proc/self/task");
  if (!dir) return out;
  const double tick = double(sysconf(_SC_CLK_TCK));
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    const std::string base = std::string("/proc/self/task/") + e->d_name;
    std::string name;
    std::getline(std::ifstream(base + "/comm"), name);
    double ms = -1;
    if (std::ifstream sched(base + "/schedstat"); sched) {
      double ns = 0;
      if (sched >> ns) ms = ns / 1e6;
    }
    if (ms < 0) {
      std::ifstream stat(base + "/stat");
      std::string line;
      std::getline(stat, line);
      // Fields after the name in parentheses: state is field 3, utime 14, stime 15.
      const auto close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 2));
      std::string field;
      double utime = 0, stime = 0;
      for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
      }
      ms = (utime + stime) / tick * 1e3;
    }
    out.push_back({{"thread", name}, {"cpuMs", ms}});
  }
  closedir(dir);
  return out;
}
}  // namespace

std::chrono::steady_clock::time_point processStart() { return kStart; }

double processCpuSeconds() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  auto sec = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return sec(ru.ru_utime) + sec(ru.ru_stime);
}

double FrameStats::msSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void FrameStats::count(const std::string& key, long n) {
  for (auto& [k, v] : counts_)
    if (k == key) return void(v = n);
  counts_.emplace_back(key, n);
}

void FrameStats::firstFrameShown() {
  if (firstFrameMs_ >= 0) return;
  firstFrameMs_ = msSince(processStart());
  cpuAtFirstFrame_ = processCpuSeconds();
  // Wall-clock too, so that a script can count from the moment it launched the game.
  firstFrameUnixMs_ = std::chrono::duration<double, std::milli>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
}

void FrameStats::write(const std::string& path) const {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  const auto& f = frames_;
  const std::vector<double> wall = msOf(f, [](const FrameSample& s) { return s.wall; });
  const std::vector<double> game = msOf(f, [](const FrameSample& s) { return s.cpu - s.renderCpu; });
  const std::vector<double> outsideGl = msOf(f, [](const FrameSample& s) { return s.cpu - s.glCpu; });
  nlohmann::ordered_json j;
  j["frames"] = f.size();
  j["framesDrawn"] = std::count_if(f.begin(), f.end(), [](const FrameSample& s) { return s.drawn; });
  j["frameMsMedian"] = median(wall);
  j["frameMsWorst"] = worst(wall);
  // The first frame compiles shaders and loads what it shows; this is the steady worst.
  j["frameMsWorstAfterFirst"] = wall.size() > 1 ? *std::max_element(wall.begin() + 1, wall.end()) : 0.0;
  // Of the frames that were drawn and shown (a still screen draws one and skips the rest).
  j["drawnFrameMsMedian"] = median(msOf(f, [](const FrameSample& s) { return s.wall; }, true));
  j["renderMsMedian"] = median(msOf(f, [](const FrameSample& s) { return s.renderWall; }, true));
  j["cpuMsMedian"] = median(msOf(f, [](const FrameSample& s) { return s.cpu; }));
  j["gameCpuMsMedian"] = median(game);  // everything but gathering and drawing
  j["gameCpuMsWorst"] = worst(game);
  j["outsideGlCpuMsMedian"] = median(outsideGl);  // game, gathering, culling and layout
  j["outsideGlCpuMsWorst"] = worst(outsideGl);
  // The slowest frames after the first, by index, to line them up with a log or a record.
  {
    std::vector<size_t> order(f.size() > 1 ? f.size() - 1 : 0);
    for (size_t i = 0; i < order.size(); ++i) order[i] = i + 1;
    const size_t n = std::min<size_t>(5, order.size());
    std::partial_sort(order.begin(), order.begin() + long(n), order.end(),
                      [&](size_t a, size_t b) { return f[a].wall > f[b].wall; });
    nlohmann::ordered_json slow = nlohmann::ordered_json::array();
    for (size_t k = 0; k < n; ++k) {
      const FrameSample& s = f[order[k]];
      slow.push_back({{"frame", order[k]}, {"ms", s.wall * 1e3}, {"renderMs", s.renderWall * 1e3},
                      {"cpuMs", s.cpu * 1e3}, {"glCpuMs", s.glCpu * 1e3}});
    }
    j["slowestFrames"] = slow;
  }
  // Each scene change after the first frame: the frame that loaded the scene and the one
  // that drew it first (its images read and stored, its meshes built), the worse of the two;
  // and the worst frame of the scene before it, after the run's first (a menu's still
  // frames up to the tap, where the warm-up goes on).
  {
    nlohmann::ordered_json changes = nlohmann::ordered_json::array();
    double before = 0;
    for (size_t i = 1; i < f.size(); ++i) {
      if (f[i].newScene) {
        changes.push_back({{"frame", i}, {"loadMs", f[i].wall * 1e3},
                           {"firstFrameMs", i + 1 < f.size() ? f[i + 1].wall * 1e3 : 0.0},
                           {"worstBeforeMs", before * 1e3}});
        before = 0;
      } else if (i == 1 || !f[i - 1].newScene) {
        before = std::max(before, f[i].wall);  // the scene's first frame is counted above
      }
    }
    j["sceneChanges"] = changes;
  }
  j["firstFrameMs"] = firstFrameMs_;
  j["firstFrameUnixMs"] = firstFrameUnixMs_;
  // Every thread's CPU from the first frame on, over the wall time since: 100 is one core.
  const double since = firstFrameMs_ >= 0 ? msSince(processStart()) - firstFrameMs_ : 0;
  j["cpuPercentOfOneCore"] = since > 0 ? (processCpuSeconds() - cpuAtFirstFrame_) * 1e3 / since * 100 : 0.0;
  j["processCpuMs"] = processCpuSeconds() * 1e3;
  j["threadCpu"] = threadCpu();
  for (const auto& [key, n] : counts_) j[key] = n;
  j["peakResidentMB"] = double(ru.ru_maxrss) / 1024.0;
  j["vmHwmMB"] = vmHwmMB();
  // Like the state: a full disk fails the run and leaves no empty or half file.
  if (const std::string why = eng::writeFileWhole(path, j.dump(2) + "\n"); !why.empty())
    throw std::runtime_error("cannot write the stats file " + path + " (" + why + ")");
}

}  // namespace app
