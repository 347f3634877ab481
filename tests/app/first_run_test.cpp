// What a new player meets on the terminal and on disk: a quiet start, the log in its file,
// saves that a run playing itself never touches, and the help and version they look for.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/probe.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int code = -1;
  std::string out, err;
};

// The program with a home of its own (SDL keeps the per-user folder under XDG_DATA_HOME).
Outcome runGame(const std::string& home, const std::string& args, const std::string& env = "") {
  const std::string cmd = "cd " + home + " && env " + env + " XDG_DATA_HOME=" + home + " SDL_VIDEODRIVER=offscreen " +
                          BB_BINARY + " " + args + " > out.txt 2> err.txt < /dev/null";
  const int st = std::system(cmd.c_str());
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, readFile(home + "/out.txt"), readFile(home + "/err.txt")};
}

std::string userFolder(const std::string& home) { return home + "/corvalin/basketball/"; }

TEST(FirstRun, ANormalStartPrintsNothingAndItsLogGoesToTheLogFileOrAlsoToTheTerminalWithVerbose) {
  struct Case {
    const char* name;
    const char* args;
    bool echoed;
  };
  // No sound driver named: a machine without a sound card has ALSA say why, in the log.
  const Case cases[] = {{"quiet", "--frames 20", false}, {"verbose", "--frames 20 --verbose", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string home = makeTempDir();
    const Outcome r = runGame(home, c.args, "-u SDL_AUDIODRIVER");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string log = readFile(userFolder(home) + "basketball.log");
    EXPECT_NE(log.find("AdmobBanner created"), std::string::npos) << log;
    if (c.echoed) {
      EXPECT_NE(r.err.find("AdmobBanner created"), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.err, "");
    }
    fs::remove_all(home);
  }
}

TEST(FirstRun, ARunThatPlaysItselfKeepsToAScratchStoreUnlessPrefsNamesOne) {
  struct Case {
    const char* name;
    std::string args;
    bool scores;  // plays a whole timed match, which sets a best score
  };
  const Case cases[] = {
      {"headless", "--headless --autoplay --scene PlayMode --frames 4000", true},
      {"windowed autoplay", "--autoplay --frames 30", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string home = makeTempDir();
    const Outcome r = runGame(home, c.args + " --log run.log --state state.json");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(fs::exists(userFolder(home) + "prefs.sqlite"));
    if (c.scores) {
      EXPECT_GT(nlohmann::json::parse(readFile(home + "/state.json"))["prefs"].value("PlayBestScore", 0), 0);
    }
    // The log names the scratch store, which is gone with the run.
    const std::string log = readFile(home + "/run.log");
    const std::string head = "prefs: a scratch store of this run, ";
    const size_t at = log.find(head);
    ASSERT_NE(at, std::string::npos) << log;
    const size_t from = at + head.size();
    const fs::path scratch = log.substr(from, log.find(' ', from) - from);
    EXPECT_EQ(scratch.filename(), "prefs.sqlite");
    EXPECT_FALSE(fs::exists(scratch.parent_path())) << scratch;

    // Named, the store is the one written, and kept.
    const Outcome named = runGame(home, c.args + " --prefs kept.sqlite --log run.log");
    ASSERT_EQ(named.code, 0) << named.err;
    EXPECT_TRUE(fs::exists(home + "/kept.sqlite"));
    EXPECT_EQ(readFile(home + "/run.log").find("scratch store"), std::string::npos);
    fs::remove_all(home);
  }
}

TEST(FirstRun, HelpNamesTheScenesTheSavesTheSettingsAndExamplesAndVersionSaysTheBuild) {
  const std::string home = makeTempDir();
  const Outcome help = runGame(home, "--help");
  ASSERT_EQ(help.code, 0);
  for (const std::string& s : {std::string("Main Menu, PlayMode, ArcadeMode, VsModeL1, VsModeL2, VsModeL3"),
                               userFolder(home), std::string("prefs.sqlite"), std::string("BB_ASSETS"),
                               std::string("BB_BUILT_ASSETS"), std::string("SDL_AUDIODRIVER"),
                               std::string("Examples:"), std::string("--headless --autoplay"),
                               std::string("--verbose"), std::string("--version")})
    EXPECT_NE(help.out.find(s), std::string::npos) << s;
  const Outcome version = runGame(home, "--version");
  ASSERT_EQ(version.code, 0);
  EXPECT_EQ(version.out.rfind("basketball 1.", 0), 0u) << version.out;
  if (fs::exists(fs::path(BB_SOURCE_ASSETS).parent_path() / ".git")) {
    EXPECT_NE(version.out.find(" (git "), std::string::npos) << version.out;
  }
  fs::remove_all(home);
}

}  // namespace
