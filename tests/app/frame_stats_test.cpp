// The --stats file: medians and worsts of what each frame spent, the first frame apart,
// and the peak memory as two sources tell it.
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/frame_stats.h"
#include "platform/core/cpu_clock.h"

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
  // Seconds. Wall: frame, gathering and drawing, GL alone; CPU of the loop's thread: the
  // same three (a software GL's own threads draw, so CPU stays below wall). The first
  // frame is slow; the last is a still frame that was not drawn. The first frame loads
  // the first scene, the third another.
  const app::FrameSample frames[] = {
      {0.030, 0.025, 0.020, 0.020, 0.016, 0.012, true, true},
      {0.010, 0.006, 0.004, 0.005, 0.003, 0.001, true},
      {0.012, 0.007, 0.006, 0.006, 0.004, 0.002, true, true},
      {0.001, 0, 0, 0.0008, 0, 0, false},
  };
  for (const app::FrameSample& f : frames) s.add(f);
  s.firstFrameShown();
  const nlohmann::json j = written(s);
  EXPECT_EQ(j["frames"], 4);
  EXPECT_EQ(j["framesDrawn"], 3);
  struct Want {
    const char* key;
    double ms;
  } wants[] = {
      {"frameMsMedian", 12},       {"frameMsWorst", 30},          {"frameMsWorstAfterFirst", 12},
      {"drawnFrameMsMedian", 12},  {"renderMsMedian", 7},         {"cpuMsMedian", 6},
      {"gameCpuMsMedian", 2},      {"gameCpuMsWorst", 4},         {"outsideGlCpuMsMedian", 4},
      {"outsideGlCpuMsWorst", 8},
  };
  for (const Want& w : wants) EXPECT_NEAR(j[w.key].get<double>(), w.ms, 1e-9) << w.key;
  // The slowest frames after the first, slowest first, by index.
  ASSERT_EQ(j["slowestFrames"].size(), 3u);
  const int order[] = {2, 1, 3};
  for (int k = 0; k < 3; ++k) EXPECT_EQ(j["slowestFrames"][k]["frame"], order[k]) << k;
  EXPECT_NEAR(j["slowestFrames"][0]["glCpuMs"].get<double>(), 2, 1e-9);
  // The scene change after the first frame: its loading frame and the next.
  ASSERT_EQ(j["sceneChanges"].size(), 1u);
  EXPECT_EQ(j["sceneChanges"][0]["frame"], 2);
  EXPECT_NEAR(j["sceneChanges"][0]["loadMs"].get<double>(), 12, 1e-9);
  EXPECT_NEAR(j["sceneChanges"][0]["firstFrameMs"].get<double>(), 1, 1e-9);
  // ... and the worst frame of the scene before it, after the run's first.
  EXPECT_NEAR(j["sceneChanges"][0]["worstBeforeMs"].get<double>(), 10, 1e-9);
  EXPECT_GE(j["firstFrameMs"].get<double>(), 0);
  EXPECT_GT(j["firstFrameUnixMs"].get<double>(), 1e12);  // after 2001
}

// Each change's worst frame before it is its own scene's: the run's first frame and a
// scene's first (counted as the change's firstFrameMs) are not, nor the frames of the
// scene before.
TEST(FrameStats, EachSceneChangeSaysTheWorstFrameOfTheSceneBeforeIt) {
  app::FrameStats s;
  const struct {
    double wallMs;
    bool newScene;
  } frames[] = {{30, true}, {5, false}, {20, false}, {12, true}, {40, false}, {7, false}, {3, true}, {2, false}};
  for (const auto& f : frames) s.add({f.wallMs / 1e3, 0, 0, 0, 0, 0, true, f.newScene});
  const nlohmann::json j = written(s);
  ASSERT_EQ(j["sceneChanges"].size(), 2u);
  const double worst[] = {20, 7};
  for (std::size_t k = 0; k < 2; ++k) EXPECT_NEAR(j["sceneChanges"][k]["worstBeforeMs"].get<double>(), worst[k], 1e-9) << k;
  EXPECT_NEAR(j["sceneChanges"][0]["firstFrameMs"].get<double>(), 40, 1e-9);
}

TEST(FrameStats, CpuOfTheProcessAndOfEachThread) {
  app::FrameStats s;
  s.firstFrameShown();
  // Work that costs CPU on a second thread: it shows under its name, and in the process.
  std::atomic<bool> burnt{false}, written_{false};
  std::thread worker([&] {
    pthread_setname_np(pthread_self(), "bb-busy");
    volatile double x = 0;
    for (const double t0 = eng::threadCpuSeconds(); eng::threadCpuSeconds() - t0 < 0.05;) x = x + 1;
    burnt = true;
    while (!written_) std::this_thread::yield();  // alive until the stats are written, so it is listed
  });
  while (!burnt) std::this_thread::yield();
  const nlohmann::json j = written(s);
  written_ = true;
  worker.join();
  double busy = -1;
  for (const auto& t : j["threadCpu"])
    if (t["thread"] == "bb-busy") busy = t["cpuMs"];
  EXPECT_GE(busy, 45);
  EXPECT_GE(j["processCpuMs"].get<double>(), busy);
  EXPECT_GT(j["cpuPercentOfOneCore"].get<double>(), 0);
}

TEST(FrameStats, PeakMemoryFromTheKernelAgreesWithGetrusage) {
  const nlohmann::json j = written(app::FrameStats{});
  EXPECT_EQ(j["firstFrameMs"], -1);  // none was shown
  const double rusage = j["peakResidentMB"], hwm = j["vmHwmMB"];
  EXPECT_GT(hwm, 1);
  EXPECT_NEAR(hwm, rusage, 2);
}

}  // namespace
