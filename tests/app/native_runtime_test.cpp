// The desktop program and its native runtime: by default none (no JVM is loaded, and the
// first bridge call is the process's one log line about it while the scenes play on); with a class path, by option or
// setting, a JVM whose classes the menu's AdvertisementManager reaches; a JVM that cannot start, one line that says why.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/native_config.h"
#include "app/game.h"
#include "platform/core/build_settings.h"
#include "support/probe.h"

namespace {

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool startsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// A tap on the menu's play button (its centre, 640 x 645 on the canvas) half a second in.
std::string tapPlay(const std::string& dir) {
  const std::string path = dir + "/tap.txt";
  std::ofstream(path) << "0.5 touch 1 began 640 155\n0.55 touch 1 ended 640 155\n";
  return path;
}

TEST(NativeRuntime, WithoutOneTheFirstBridgeCallIsTheOnlyLogLineAndTheScenesPlayOn) {
  const std::string dir = makeTempDir();
  unsetenv("BB_CLASS_PATH");
  app::Options o;
  o.headless = true;
  o.frames = 120;
  o.input = tapPlay(dir);
  o.log = dir + "/log.txt";
  o.state = dir + "/state.json";
  o.prefs = dir + "/prefs.sqlite";
  ASSERT_EQ(app::runGame(o), 0);

  const std::string banner(native_config::kBannerPluginClass);
  const std::string said = " of AdvertisementManager on \"Menu\": no native runtime: cannot open class " + banner;
  std::vector<std::string> bridgeLines;
  for (const std::string& line : linesOf(readFile(o.log)))
    if (line.find("native runtime") != std::string::npos) bridgeLines.push_back(line);
  // The menu calls the bridge at its start and again when it goes (for Play): one line.
  ASSERT_EQ(bridgeLines.size(), 1u);
  EXPECT_TRUE(startsWith(bridgeLines[0], "Ended scene start" + said)) << bridgeLines[0];

  const auto state = nlohmann::json::parse(readFile(o.state));
  EXPECT_EQ(state["scene"], "PlayMode");
  EXPECT_EQ(state["frame"], 120);
  EXPECT_EQ(state["errors"], 0);  // a missing runtime is not the game's fault
  // The game paid nothing for the bridge: no JVM in this process.
  EXPECT_EQ(readFile("/proc/self/maps").find("libjvm"), std::string::npos);
  std::filesystem::remove_all(dir);
}

#ifdef BB_JAVA_CLASSES  // a build with a JDK
struct ProgramRun {
  int code;
  std::string out;
};

ProgramRun runProgram(const std::string& env, const std::string& args) {
  const std::string cmd = "env -u BB_CLASS_PATH BB_JAVA_ECHO=1 " + env + " " + BB_BINARY + " " + args + " 2>&1";
  ProgramRun r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int st = pclose(p);
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

TEST(NativeRuntime, AClassPathByOptionOrSettingStartsAJvmTheMenuReaches) {
  struct Case {
    const char* name;
    std::string env, option;
  };
  const std::string classes = BB_JAVA_CLASSES;
  const Case cases[] = {
      {"option", "", "--class-path " + classes},
      {"setting", "BB_CLASS_PATH=" + classes, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = makeTempDir();
    const ProgramRun r = runProgram(c.env, "--headless --frames 120 --input " + tapPlay(dir) + " --log " + dir +
                                        "/log.txt --prefs " + dir + "/prefs.sqlite " + c.option);
    ASSERT_EQ(r.code, 0) << r.out;
    std::vector<std::string> java;
    for (const std::string& line : linesOf(r.out))
      if (startsWith(line, "java: ")) java.push_back(line);
    EXPECT_EQ(java, (std::vector<std::string>{"java: LegacyBanner.start", "java: LegacyBanner.enableAds",
                                              "java: LegacyBanner.disableAds"}));
    const std::vector<std::string> log = linesOf(readFile(dir + "/log.txt"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "native runtime: a JVM with class path " + classes);
    for (const std::string& line : log) {
      EXPECT_FALSE(startsWith(line, "Ended ") || startsWith(line, "Error ")) << line;
      EXPECT_EQ(line.find(eng::BuildSettings::load(eng::BuildSettings::defaultPath()).get("legacyBannerPublisherID")),
                std::string::npos);
    }
    std::filesystem::remove_all(dir);
  }
}

// A JVM that cannot start ends the process from inside its start (here: a heap of 2 MB
// from the environment's options, read beside the game's): the game's log still says so,
// in one line that names the class path, what the VM said and the setting behind it.
TEST(NativeRuntime, AJvmThatEndsTheProcessWhileStartingLeavesOneLineInTheLog) {
  const std::string dir = makeTempDir();
  const std::string classes = BB_JAVA_CLASSES;
  const ProgramRun r = runProgram("JAVA_TOOL_OPTIONS=-Xmx2m", "--headless --frames 3 --log " + dir + "/log.txt --prefs " +
                                                                  dir + "/prefs.sqlite --class-path " + classes);
  EXPECT_EQ(r.code, 1) << r.out;
  std::vector<std::string> said;
  for (const std::string& line : linesOf(readFile(dir + "/log.txt")))
    if (startsWith(line, "native runtime: ")) said.push_back(line);
  ASSERT_EQ(said.size(), 1u) << readFile(dir + "/log.txt");
  const std::string head = "native runtime: the JVM with class path " + classes + " failed to start and ends the game (";
  EXPECT_TRUE(startsWith(said[0], head)) << said[0];
  EXPECT_NE(said[0].find("Error occurred during initialization of VM"), std::string::npos) << said[0];
  EXPECT_NE(said[0].find("; JAVA_TOOL_OPTIONS=-Xmx2m)"), std::string::npos) << said[0];
  EXPECT_NE(r.out.find("basketball: " + said[0]), std::string::npos) << r.out;
  std::filesystem::remove_all(dir);
}

#endif

}  // namespace
