// The windowed program (on SDL's offscreen video driver, so no display is needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "support/probe.h"

// No driver at all; and a driver whose device will not open, which is found out on the
// thread that opens it beside the first frame, even in a run of one frame.
TEST(Windowed, WithoutASoundCardTheGameRunsSilentAndSaysSoOnce) {
  struct Case {
    const char* audio;
    int frames;
  };
  for (const Case& c : {Case{"SDL_AUDIODRIVER=no-such-driver", 5}, Case{"SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/no-such-folder/out", 5},
                        Case{"SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/no-such-folder/out", 1}}) {
    const std::string dir = makeTempDir();
    const std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=offscreen " + std::string(c.audio) + " " +
                            std::string(BB_BINARY) + " --frames " + std::to_string(c.frames) + " --log " + dir +
                            "/log.txt --prefs " + dir + "/p.sqlite --state " + dir + "/state.json > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string log = readFile(dir + "/log.txt");
    size_t lines = 0;
    for (size_t at = log.find("running silent"); at != std::string::npos; at = log.find("running silent", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << c.audio << "\n" << log;
    const auto state = nlohmann::json::parse(readFile(dir + "/state.json"));
    EXPECT_EQ(state["scene"], "Main Menu");  // the game starts in its menu
    EXPECT_EQ(state["frame"], c.frames);
    std::filesystem::remove_all(dir);
  }
}

TEST(Windowed, TheStillMenuIsDrawnOnceAndTheStatsSayWhatTheMachinePaid) {
  const std::string dir = makeTempDir();
  for (const char* fps : {"", "--fps 30"}) {
    const std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(BB_BINARY) +
                            " --frames 40 " + fps + " --log " + dir + "/log.txt --prefs " + dir + "/p.sqlite --stats " +
                            dir + "/stats.json > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto stats = nlohmann::json::parse(readFile(dir + "/stats.json"));
    EXPECT_EQ(stats["frames"], 40) << fps;
    // The first frames settle the layout; after that the menu is still.
    EXPECT_GE(stats["framesDrawn"].get<int>(), 1) << fps;
    EXPECT_LE(stats["framesDrawn"].get<int>(), 3) << fps;
    EXPECT_GT(stats["processCpuMs"].get<double>(), 0) << fps;
    ASSERT_FALSE(stats["threadCpu"].empty()) << fps;
    EXPECT_GE(stats["cpuMsMedian"].get<double>(), 0) << fps;
  }
  std::filesystem::remove_all(dir);
}
