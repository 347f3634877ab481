// A run that cannot work stops at once with one line on standard error that says what
// failed and what to do, and nothing else on the terminal.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/probe.h"
#include "support/xserver.h"

namespace {

// Holds the parent of the assets folder, through which the cases reach scripts/. parent_path()
// only drops the last path component, so BB_SOURCE_ASSETS must not end in a slash: "/a/assets"
// gives "/a", but "/a/assets/" gives "/a/assets".
const std::string kSource = std::filesystem::path(BB_SOURCE_ASSETS).parent_path().string();

struct Outcome {
  int code = -1;
  std::string out, err;
};

// Runs the command through the shell with dir as its working folder, so relative paths in it
// resolve there and both captures land there. dir goes into the shell line unquoted, so it must
// hold no spaces or shell characters. Input comes from /dev/null, so a command that reads it gets
// end of file instead of waiting on the terminal.
Outcome run(const std::string& command, const std::string& dir) {
  const std::string cmd = "cd " + dir + " && " + command + " > out.txt 2> err.txt < /dev/null";
  const int st = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256
  // and WEXITSTATUS turns it back into 1. A shell that did not exit normally gives -1.
  return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, readFile(dir + "/out.txt"), readFile(dir + "/err.txt")};
}

// Blank lines are dropped, so "a\n\nb\n" counts as two lines and empty output as none.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// A port that something listens on, for as long as the object lives.
struct BusyPort {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int port = 0;
  BusyPort() {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // The port in a is still zero here, so bind lets the kernel pick a free one and getsockname
    // reads it back, in network byte order. If a step fails, port stays 0, which the test checks
    // before using it.
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd, 1) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port = ntohs(a.sin_port);
  }
  ~BusyPort() { close(fd); }
};

struct Case {
  const char* name;
  std::string command;             // run in a fresh folder
  std::vector<std::string> says;   // each in the one line
};

TEST(FailFast, EachFailureIsOneLineSayingWhatFailedAndWhatToDo) {
  bbtest::XServer x;
  ASSERT_TRUE(x.ok()) << "Xvfb did not start (scripts/setup.sh installs it)";
  BusyPort busy;
  ASSERT_GT(busy.port, 0);
  // An inherited SDL_VIDEODRIVER is removed because it could choose a driver that needs no
  // display, and then the display cases would not fail as expected.
  const std::string game = std::string("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ") + BB_BINARY;
  const std::string onX = "env DISPLAY=" + x.display() + " ";
  const Case cases[] = {
      {"no display", "env -u DISPLAY -u WAYLAND_DISPLAY " + game + " --frames 5",
       {"no display", "DISPLAY", "WAYLAND_DISPLAY", "--headless"}},
      {"no GL driver", onX + "LIBGL_DRIVERS_PATH=/nonexistent " + game + " --frames 5",
       {"no OpenGL 3.3 core or OpenGL ES 3.0 context", "found no GL context", "graphics driver", "--headless"}},
      {"GL too old", onX + "MESA_GL_VERSION_OVERRIDE=3.0 MESA_GLES_VERSION_OVERRIDE=2.0 " + game + " --frames 5",
       {"no OpenGL 3.3 core or OpenGL ES 3.0 context", "found OpenGL 3.0", "graphics driver", "--headless"}},
      {"unknown scene", game + " --headless --frames 5 --scene NoSuchScene",
       {"no scene named 'NoSuchScene'", "Main Menu, PlayMode, ArcadeMode, VsModeL1, VsModeL2, VsModeL3"}},
      {"no data", "env BB_ASSETS=nothing-here " + game + " --headless --frames 5",
       {"data is missing", "scenes/scenes.json", "nothing-here", "BB_ASSETS", "share/basketball"}},
      {"no built assets", "env BB_BUILT_ASSETS=nothing-here " + game + " --headless --frames 5",
       {"art and sound are missing", "catalog.json", "nothing-here", "BB_BUILT_ASSETS", "share/basketball"}},
      {"screenshot folder", game + " --headless --frames 5 --screenshot shots/menu.png",
       {"--screenshot shots/menu.png", "the folder shots does not exist", "create it"}},
      {"state folder", game + " --headless --frames 5 --state out/state.json",
       {"--state out/state.json", "the folder out does not exist"}},
      {"busy port", kSource + "/scripts/web.sh --port " + std::to_string(busy.port) + " web-build",
       {"port " + std::to_string(busy.port) + " is in use", "--port"}},
      {"script option", kSource + "/scripts/test.sh --no-such-option", {"unknown option --no-such-option", "--help"}},
      {"play without a display", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + kSource + "/scripts/play.sh",
       {"no display", "DISPLAY", "WAYLAND_DISPLAY", "--headless"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps shots/ and out/ absent, which the two folder cases depend
    // on.
    const std::string dir = makeTempDir();
    const Outcome r = run(c.command, dir);
    EXPECT_NE(r.code, 0);
    EXPECT_EQ(r.out, "");
    const std::vector<std::string> lines = linesOf(r.err);
    // Fatal because lines[0] is read next. A failure here leaves the whole test, so later cases do
    // not run and this case's folder stays on disk.
    ASSERT_EQ(lines.size(), 1u) << r.err;
    for (const std::string& s : c.says) EXPECT_NE(lines[0].find(s), std::string::npos) << s << " in: " << lines[0];
    // Nothing was made on the way: no build folder, no shots.
    EXPECT_FALSE(std::filesystem::exists(dir + "/web-build"));
    std::filesystem::remove_all(dir);
  }
}

// The script's own help, not a build folder named "--help".
TEST(FailFast, TheTestScriptAnswersHelp) {
  const std::string dir = makeTempDir();
  const Outcome r = run(kSource + "/scripts/test.sh --help", dir);
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("Usage: scripts/test.sh [build-dir]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("BB_WEB=0"), std::string::npos) << r.out;
  // Looks in the source tree, not in dir where the command was started.
  EXPECT_FALSE(std::filesystem::exists(kSource + "/--help"));
  std::filesystem::remove_all(dir);
}

}  // namespace
