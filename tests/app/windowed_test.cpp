// The windowed program (on SDL's offscreen video driver, so no display is needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "support/probe.h"

// The program runs as a child of the shell and is judged by its exit code and the files it leaves.
// SDL is told to use an audio driver that does not exist, so opening the sound fails, yet the run
// must exit with 0 and reach its fifth frame.
TEST(Windowed, WithoutASoundCardTheGameRunsSilentAndSaysSoOnce) {
  const std::string dir = makeTempDir();
  const std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=no-such-driver " +
                          std::string(BB_BINARY) + " --frames 5 --log " + dir + "/log.txt --prefs " + dir +
                          "/p.sqlite --state " + dir + "/state.json > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::string log = readFile(dir + "/log.txt");
  size_t lines = 0;
  // Each search resumes one character after the last hit, so a second message counts even on the
  // same line.
  for (size_t at = log.find("running silent"); at != std::string::npos; at = log.find("running silent", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << log;
  const auto state = nlohmann::json::parse(readFile(dir + "/state.json"));
  EXPECT_EQ(state["scene"], "Main Menu");  // the game starts in its menu
  EXPECT_EQ(state["frame"], 5);
  std::filesystem::remove_all(dir);
}

TEST(Windowed, TheStillMenuIsDrawnOnceAndTheStatsSayWhatTheMachinePaid) {
  const std::string dir = makeTempDir();
  // The empty string leaves the option out. Both runs share one directory, so the second is given
  // the same preferences file as the first.
  for (const char* fps : {"", "--fps 30"}) {
    const std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(BB_BINARY) +
                            " --frames 40 " + fps + " --log " + dir + "/log.txt --prefs " + dir + "/p.sqlite --stats " +
                            dir + "/stats.json > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto stats = nlohmann::json::parse(readFile(dir + "/stats.json"));
    EXPECT_EQ(stats["frames"], 40) << fps;
    // The first frames settle the layout; after that the menu is still.
    EXPECT_GE(stats["framesDrawn"].get<int>(), 1) << fps;
    // Of the 40 frames at most 3 may be drawn, so at least 37 must pass without drawing.
    EXPECT_LE(stats["framesDrawn"].get<int>(), 3) << fps;
    EXPECT_GT(stats["processCpuMs"].get<double>(), 0) << fps;
    ASSERT_FALSE(stats["threadCpu"].empty()) << fps;
    EXPECT_GE(stats["cpuMsMedian"].get<double>(), 0) << fps;
  }
  std::filesystem::remove_all(dir);
}
