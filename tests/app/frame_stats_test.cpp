// The --stats file: medians and worsts of what each frame spent, the first frame apart,
// and the peak memory as two sources tell it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/frame_stats.h"

namespace {

nlohmann::json written(const app::FrameStats& s) {
  const auto path = std::filesystem::temp_directory_path() / ("bb_stats_" + std::to_string(getpid()) + ".json");
  s.write(path.string());
  std::ifstream in(path);
  nlohmann::json j = nlohmann::json::parse(in);
  std::filesystem::remove(path);
  return j;
}

TEST(FrameStats, SplitsEachFrameIntoGameDrawingAndGl) {
  app::FrameStats s;
  // Whole frame, gathering and drawing, GL alone (seconds). The first frame is slow.
  struct Frame {
    double frame, render, gl;
  } frames[] = {{0.030, 0.025, 0.020}, {0.010, 0.006, 0.004}, {0.012, 0.007, 0.006}};
  for (const Frame& f : frames) s.add(f.frame, f.render, f.gl);
  s.firstFrameShown();
  const nlohmann::json j = written(s);
  EXPECT_EQ(j["frames"], 3);
  struct Want {
    const char* key;
    double ms;
  } wants[] = {
      {"frameMsMedian", 12},     {"frameMsWorst", 30},     {"frameMsWorstAfterFirst", 12},
      {"gameMsMedian", 5},       {"gameMsWorst", 5},       {"renderMsMedian", 7},
      {"outsideGlMsMedian", 6},  {"outsideGlMsWorst", 10},
  };
  for (const Want& w : wants) EXPECT_NEAR(j[w.key].get<double>(), w.ms, 1e-9) << w.key;
  EXPECT_GE(j["firstFrameMs"].get<double>(), 0);
  EXPECT_GT(j["firstFrameUnixMs"].get<double>(), 1e12);  // after 2001
}

TEST(FrameStats, PeakMemoryFromTheKernelAgreesWithGetrusage) {
  const nlohmann::json j = written(app::FrameStats{});
  EXPECT_EQ(j["firstFrameMs"], -1);  // none was shown
  const double rusage = j["peakResidentMB"], hwm = j["vmHwmMB"];
  EXPECT_GT(hwm, 1);
  EXPECT_NEAR(hwm, rusage, 2);
}

}  // namespace
