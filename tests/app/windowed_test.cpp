// The windowed program (on SDL's offscreen video driver, so no display is needed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <sys/wait.h>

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

// A start keeps the images its first frame drew beside its store, one list for each first
// scene, for the next start to read while its window is made; a list that names what is
// not there (art since changed, or a damaged file) costs nothing and is put right.
TEST(Windowed, AStartKeepsItsFirstFramesImagesForTheNextOne) {
  const std::string dir = makeTempDir();
  const auto run = [&](const std::string& scene) {
    const std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(BB_BINARY) +
                            (scene.empty() ? "" : " --scene " + scene) + " --frames 3 --log " + dir +
                            "/log.txt --prefs " + dir + "/p.sqlite > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  };
  const std::string menuList = dir + "/first-images.txt", courtList = dir + "/first-images-PlayMode.txt";
  run("");
  const std::string menu = readFile(menuList);
  EXPECT_NE(menu.find("gui bg\n"), std::string::npos) << menu;  // the menu's backdrop
  EXPECT_EQ(menu.find("world "), std::string::npos) << menu;   // and no scene
  run("PlayMode");
  const std::string court = readFile(courtList);
  EXPECT_NE(court.find("world "), std::string::npos) << court;
  EXPECT_EQ(readFile(menuList), menu);  // each first scene its own
  {
    std::ofstream(menuList) << "gui noSuchImage\ngui ../../elsewhere\nworld noSuchTexture\n";
  }
  run("");
  EXPECT_EQ(readFile(menuList), menu);
  const std::string log = readFile(dir + "/log.txt");
  EXPECT_EQ(log.find("cannot read texture"), std::string::npos) << log;
  std::filesystem::remove_all(dir);
}

// The engine is made on a thread of its own while the window is made: a failure there, or
// of the window meanwhile, is still the run's one clear error, on standard error and at the
// end of the log that engine has begun (a game started from a desktop has no terminal).
TEST(Windowed, AnEngineThatCannotBeMadeBesideTheWindowEndsTheRunWithItsReason) {
  struct Case {
    const char* env;
    std::string args, says;
  };
  const std::string dir = makeTempDir();
  const Case cases[] = {
      {"-u DISPLAY SDL_VIDEODRIVER=offscreen", " --record " + dir, "cannot write the record file " + dir + "\n"},  // a folder
      {"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "", "no display to open the window on: "},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir + "/log.txt");
    const std::string cmd = "env " + std::string(c.env) + " SDL_AUDIODRIVER=dummy " + std::string(BB_BINARY) +
                            " --frames 5 --log " + dir + "/log.txt --prefs " + dir + "/p.sqlite" + c.args + " > " + dir +
                            "/out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << cmd;
    EXPECT_EQ(WEXITSTATUS(status), 1) << cmd;
    const std::string out = readFile(dir + "/out.txt");
    EXPECT_NE(out.find("basketball: " + c.says), std::string::npos) << out;
    const std::string log = readFile(dir + "/log.txt");
    EXPECT_NE(log.find(c.says), std::string::npos) << c.says << " in the log:\n" << log;
  }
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

// A start keeps the GL's programs as the driver's binaries beside its store, and the next
// one links every program from them, compiling none, to the same picture; a folder the
// binaries cannot be kept in is said once in the log and changes nothing else.
TEST(Windowed, TheNextStartLinksTheProgramsTheLastOneKept) {
  const std::string dir = makeTempDir();
  struct Start {
    nlohmann::json stats;
    std::string shot, log;
  };
  const auto start = [&](const std::string& name) {
    std::filesystem::remove(dir + "/log.txt");
    // Mesa gives out binaries only with a disk cache: one of the test's own.
    const std::string cmd = "env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=false "
                            "MESA_SHADER_CACHE_DIR=" + dir + "/mesa " + std::string(BB_BINARY) +
                            " --scene PlayMode --frames 1 --seed 1 --log " + dir + "/log.txt --prefs " + dir +
                            "/p.sqlite --stats " + dir + "/stats.json --screenshot " + dir + "/" + name +
                            ".png > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return Start{nlohmann::json::parse(readFile(dir + "/stats.json")), readFile(dir + "/" + name + ".png"),
                 readFile(dir + "/log.txt")};
  };
  // The court's first frame draws the whole warm-up: every program of the renderer (the
  // GUI's, the lit ones, the particles', the light's map's). A twin of the window that
  // warms up beside it builds them too, from the window's binaries or its own compiles.
  constexpr int kPrograms = 8;
  const Start first = start("first");
  EXPECT_GE(first.stats["glProgramsCompiled"].get<int>(), kPrograms);
  EXPECT_GE(first.stats["glProgramsKept"].get<int>(), kPrograms);
  const Start next = start("next");
  EXPECT_EQ(next.stats["glProgramsCompiled"], 0);
  EXPECT_GE(next.stats["glProgramsFromBinaries"].get<int>(), kPrograms);
  ASSERT_FALSE(first.shot.empty());
  EXPECT_TRUE(next.shot == first.shot) << "the pictures differ: " << dir;
  EXPECT_EQ(next.log.find("cannot keep the GL's programs"), std::string::npos) << next.log;

  std::filesystem::remove_all(dir + "/gl-programs");
  std::ofstream(dir + "/gl-programs") << "a file where the folder goes";
  const Start blocked = start("blocked");
  EXPECT_GE(blocked.stats["glProgramsCompiled"].get<int>(), kPrograms);
  EXPECT_EQ(blocked.stats["glProgramsKept"], 0);
  EXPECT_TRUE(blocked.shot == first.shot) << "the pictures differ: " << dir;
  size_t lines = 0;
  for (size_t at = blocked.log.find("cannot keep the GL's programs"); at != std::string::npos;
       at = blocked.log.find("cannot keep the GL's programs", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << blocked.log;
  std::filesystem::remove_all(dir);
}
