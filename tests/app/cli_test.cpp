// The program's command line, run as a whole process.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "support/probe.h"

namespace fs = std::filesystem;

namespace {

// The code is the program's exit status, or -1 when the shell that ran it did not exit normally,
// so a case that expects 0, 1 or 2 cannot pass on a run ended that way.
struct ProcessResult {
  int code;
  std::string out;  // stdout and stderr together
};

// The text in env goes in front of the command as shell source, so it can be a plain assignment
// such as BB_ASSETS=dir or whole commands that end in a semicolon. The arguments are not quoted
// either: the shell splits them at spaces.
ProcessResult runGame(const std::string& args, const std::string& env = "") {
  // A run that hangs fails the test instead of the whole suite.
  const std::string cmd = env + " timeout 60 " + BB_BINARY + " " + args + " 2>&1";
  ProcessResult r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // The output is read to its end before the wait; waiting first could hang, with the program
  // blocked on a full pipe. When the time limit strikes, timeout itself exits with 124, a code no
  // test here expects.
  const int st = pclose(p);
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace

// One command line with the exit code it must give and a piece of text that must occur somewhere
// in its output.
struct CliCase {
  const char* args;
  int code;
  const char* mentions;
};

class CliTest : public testing::TestWithParam<CliCase> {};

TEST_P(CliTest, ExitCodeAndMessage) {
  const ProcessResult r = runGame(GetParam().args);
  EXPECT_EQ(r.code, GetParam().code) << r.out;
  EXPECT_NE(r.out.find(GetParam().mentions), std::string::npos) << r.out;
}

// A command line that is refused exits with 2 and names the option or the reason; a scene that
// cannot be found is a failure of the run itself and exits with 1. The match times -1 and 3601 are
// refused, while MatchTimeSetsTheLengthOfTheTimedMatch below runs with 0, 2 and 30.
INSTANTIATE_TEST_SUITE_P(Cases, CliTest,
                         testing::Values(CliCase{"--help", 0, "--frames"}, CliCase{"--bogus", 2, "--headless"},
                                         CliCase{"--headless --frames abc", 2, "--frames"},
                                         CliCase{"--headless --screen 12x", 2, "WxH"},
                                         CliCase{"--headless --platform amiga", 2, "--platform"},
                                         CliCase{"--headless --dt 0", 2, "--dt"},
                                         CliCase{"--headless --dt 0.5 --frames 2", 2, "a swipe must fit in half a second"},
                                         CliCase{"--headless --fps 45", 2, "--fps"},
                                         CliCase{"--headless --match-time -1", 2, "--match-time"},
                                         CliCase{"--headless --match-time 3601", 2, "--match-time"},
                                         CliCase{"--headless --input /no/such/script", 2, "cannot be read"},
                                         CliCase{"--headless --scene Nowhere --frames 1", 1, "Nowhere"}));

// The first line is well formed and the second has an unknown phase, so the number in the message
// shows that lines count from 1.
TEST(Cli, BadScriptLineStopsWithItsNumber) {
  const std::string dir = makeTempDir();
  std::ofstream(dir + "/in.txt") << "0 touch 1 began 5 5\n0.1 touch 1 sideways 5 5\n";
  const ProcessResult r = runGame("--headless --frames 5 --input " + dir + "/in.txt");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("line 2"), std::string::npos) << r.out;
  std::filesystem::remove_all(dir);
}

// No frame count is given, so the scripted quit is what ends this run. The step of 1/64 s is exact
// in binary: 32 steps make exactly 0.5 s, and the frame that starts there is the 33rd, leaving the
// clock at 33/64 s.
TEST(Cli, StateFileHoldsTheRunAndTheStore) {
  const std::string dir = makeTempDir();
  std::ofstream(dir + "/in.txt") << "0.5 quit\n";
  const ProcessResult r = runGame("--headless --scene Plain --dt 0.015625 --input " + dir + "/in.txt --prefs " + dir +
                        "/p.sqlite --state " + dir + "/state.json",
                    "BB_ASSETS=" + fixturesDir());
  ASSERT_EQ(r.code, 0) << r.out;
  const auto j = nlohmann::json::parse(readFile(dir + "/state.json"));
  EXPECT_EQ(j["scene"], "Plain");
  EXPECT_EQ(j["sceneIndex"], 4);
  EXPECT_EQ(j["frame"], 33);  // the quit arrives in the frame that starts at 0.5 s
  EXPECT_FLOAT_EQ(j["time"].get<float>(), 33 * 0.015625f);
  EXPECT_EQ(j["timeScale"], 1.0);
  EXPECT_EQ(j["errors"], 0);
  EXPECT_TRUE(j["prefs"].is_object());
  std::filesystem::remove_all(dir);
}

// Values that used to be taken as something else, or to hang or run without end.
TEST(Cli, BadValuesStopWithAClearMessage) {
  const std::string dir = makeTempDir();
  // Opening a pipe that has no writer would block for good, and /dev/zero never ends, so both must
  // be turned down before any reading starts.
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  const std::pair<std::string, const char*> cases[] = {
      {"--headless --dt nan --frames 2", "--dt: expected a finite number"},
      {"--headless --frames 0x10", "--frames: expected a whole number"},
      {"--headless --frames 1e3", "--frames: expected a whole number"},
      {"--headless --frames -5", "--frames"},
      {"--headless --frames 5 --input /dev/zero", "/dev/zero: cannot be read (not a regular file)"},
      {"--headless --frames 5 --input " + dir, "(not a regular file)"},
      {"--headless --frames 5 --input " + dir + "/fifo", "(not a regular file)"},
  };
  for (const auto& [args, mentions] : cases) {
    const ProcessResult r = runGame(args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find(mentions), std::string::npos) << args << "\n" << r.out;
  }
  fs::remove_all(dir);
}

// --match-time sets the timed match's length over the scene's 60 s: it runs out after
// more than length - 1 s of game time, and the next frame ends the match.
TEST(Cli, MatchTimeSetsTheLengthOfTheTimedMatch) {
  struct Case {
    const char* option;
    int frames;  // of 1/60 s
    bool over;
    int remaining;
  };
  // 150 frames are 2.5 s of game time. Of 30 s that leaves 27.5, shown as 27, and of the scene's
  // own 60 s it leaves 57.5, shown as 57. A length of 0 is over within the first frame.
  const Case cases[] = {
      {"--match-time 2", 150, true, 0},  // 1 s passed at frame 61: over from frame 62 on
      {"--match-time 30", 150, false, 27},
      {"", 150, false, 57},
      {"--match-time 0", 1, true, 0},
  };
  for (const Case& c : cases) {
    // Each case gets its own directory, so no stored prefs or state file carries over from the
    // case before.
    const std::string dir = makeTempDir();
    const ProcessResult r = runGame("--headless --scene PlayMode " + std::string(c.option) + " --frames " +
                                    std::to_string(c.frames) + " --prefs " + dir + "/p.sqlite --state " + dir +
                                    "/state.json --log " + dir + "/log.txt");
    ASSERT_EQ(r.code, 0) << c.option << "\n" << r.out;
    const auto j = nlohmann::json::parse(readFile(dir + "/state.json"));
    EXPECT_EQ(j["Score.isGameOver"], c.over) << c.option;
    EXPECT_EQ(j["Score.remainingTime"], c.remaining) << c.option;
    fs::remove_all(dir);
  }
}

// Read as octal, 010 would stop the run after 8 frames.
TEST(Cli, FramesAreDecimalEvenWithALeadingZero) {
  const std::string dir = makeTempDir();
  const ProcessResult r = runGame("--headless --scene Plain --frames 010 --prefs " + dir + "/p.sqlite --state " + dir +
                                  "/state.json --log " + dir + "/log.txt",
                                  "BB_ASSETS=" + fixturesDir());
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(nlohmann::json::parse(readFile(dir + "/state.json"))["frame"], 10);
  fs::remove_all(dir);
}

TEST(Cli, AScriptLargerThanAnyScriptIsRefused) {
  const std::string dir = makeTempDir();
  {
    // The inner block closes the stream, which flushes the last lines to disk before the program
    // opens the file.
    std::ofstream big(dir + "/big.txt");
    const std::string line = "0.5 touch 1 moved 10 10\n";
    // Writes whole lines until the file is just past the limit: with a limit of 100 bytes, these
    // 24-byte lines would be written for n = 0 to 4, giving 120. Every line is valid, so only the
    // size can be the reason for the refusal.
    for (size_t n = 0; n * line.size() <= eng::kMaxDataFileBytes; ++n) big << line;
  }
  const ProcessResult r = runGame("--headless --frames 5 --input " + dir + "/big.txt");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("larger than 16 MB"), std::string::npos) << r.out;
  fs::remove_all(dir);
}

// What a run was asked to write and could not (a full disk: no file may grow) is a failed
// run, and leaves neither an empty file nor its half-written copy.
TEST(Cli, OutputsThatCannotBeWrittenFailTheRun) {
  const std::string dir = makeTempDir();
  struct Case {
    const char* option;
    const char* file;
    const char* mentions;
    const char* run;  // the figures come from the windowed game (offscreen here)
  };
  const Case cases[] = {
      {"--state", "state.json", "cannot write the state file", "--headless"},
      {"--screenshot", "shot.png", "could not write the screenshot", "--headless"},
      {"--stats", "stats.json", "cannot write the stats file", ""},
  };
  for (const Case& c : cases) {
    // An empty run field means the windowed game, which gets SDL's offscreen video and dummy audio
    // drivers so that it needs neither a display nor a sound card.
    const std::string windowed = *c.run ? "" : " env -u DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
    const std::string out = dir + "/" + c.file;
    // With a file size limit of 0, any write that would grow a regular file raises SIGXFSZ, which
    // kills the process by default. The trap ignores that signal and the program inherits this, so
    // the write returns an error it can report. Messages still arrive, as the limit does not apply
    // to pipes, and it ends with this one shell.
    const ProcessResult r = runGame(std::string(c.run) + " --frames 2 --prefs " + dir + "/prefs.sqlite --log " + dir +
                                        "/log.txt " + c.option + " " + out,
                                    "trap '' XFSZ; ulimit -f 0;" + windowed);
    EXPECT_EQ(r.code, 1) << c.file << "\n" << r.out;
    EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.file << "\n" << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir + "/state.json")) << c.file;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.file;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      EXPECT_NE(e.path().extension(), ".partial") << c.file << ": " << e.path();
  }
  std::filesystem::remove_all(dir);
}

// A stored text that is not UTF-8 (another program wrote it) still gives a whole state.
TEST(Cli, AStateWithAStoredTextThatIsNotUtf8IsWrittenWhole) {
  const std::string dir = makeTempDir();
  const std::string prefs = dir + "/prefs.sqlite";
  // The first run creates the store with its Sound row; the UPDATE below changes an existing row
  // and would quietly do nothing without one.
  ASSERT_EQ(runGame("--headless --frames 2 --prefs " + prefs).code, 0);
  // The bytes are the letters ON followed by FF, which can occur nowhere in valid UTF-8. The cast
  // stores them as text without checking them. This step needs the sqlite3 command-line tool.
  const std::string sql = "sqlite3 " + prefs + " \"UPDATE prefs SET text = CAST(X'4F4EFF' AS TEXT) WHERE key = 'Sound'\"";
  ASSERT_EQ(std::system(sql.c_str()), 0);
  const ProcessResult r = runGame("--headless --frames 2 --prefs " + prefs + " --state " + dir + "/state.json");
  EXPECT_EQ(r.code, 0) << r.out;
  const std::string state = readFile(dir + "/state.json");
  // The bad byte comes out as U+FFFD, the replacement character, which is EF BF BD in UTF-8, and
  // the letters before it are kept. The search also relies on the space that the indented JSON
  // puts after the colon.
  EXPECT_NE(state.find("\"Sound\": \"ON\xEF\xBF\xBD\""), std::string::npos) << state;
  for (const auto& e : std::filesystem::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".partial") << e.path();
  std::filesystem::remove_all(dir);
}

