#include "support/xserver.h"

#include <array>
#include <cstdlib>
#include <cstdio>
#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bbtest {

namespace {

// Built by appending: gcc 12 at -O3 sees a false overlap in ":" + std::to_string(n).
std::string displayName(int n) {
  std::string name(1, ':');
  name += std::to_string(n);
  return name;
}

// Starts Xvfb on display `n`; it writes the number on the pipe once it takes clients, or
// exits (closing the pipe) when another server has the display.
pid_t startOn(int n, bool& ready) {
  ready = false;
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, 2);
    const std::string display = displayName(n), fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buf[32];
  std::string said;
  for (ssize_t got; (got = read(fds[0], buf, sizeof buf)) > 0;) {
    said.append(buf, size_t(got));
    if (said.find('\n') != std::string::npos) break;
  }
  close(fds[0]);
  ready = said.find('\n') != std::string::npos;
  if (!ready && pid > 0) waitpid(pid, nullptr, 0);
  return pid;
}

}  // namespace

// A display number of this process's own (parallel tests each start one); the server
// either takes it or stops, so the display found is never another process's.
XServer::XServer() {
  const int first = 300 + int(getpid() % 3000);
  for (int n = first; n < first + 20; ++n) {
    bool ready = false;
    const pid_t pid = startOn(n, ready);
    if (pid < 0) return;
    if (ready) {
      pid_ = pid;
      // A fresh server under load can refuse its first clients for a moment; a test waits
      // until one gets in (the ceiling only against a hang). One that never lets a client
      // in is no server for the test: ok() says so, rather than the game's own failure.
      const std::string name = displayName(n);
      for (int tries = 0; tries < 600; ++tries) {
        if (std::system(("DISPLAY=" + name + " xdpyinfo >/dev/null 2>&1").c_str()) == 0) {
          display_ = name;
          return;
        }
        usleep(100000);
      }
      return;
    }
  }
}

XServer::~XServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

std::string commandOutput(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  if (!pipe) return out;
  std::array<char, 4096> buf;
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), pipe.get())) > 0;) out.append(buf.data(), n);
  return out;
}

namespace {

std::optional<std::string> envValue(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

void putBack(const char* name, const std::optional<std::string>& value) {
  if (value) setenv(name, value->c_str(), 1);
  else unsetenv(name);
}

}  // namespace

SdlOnX::SdlOnX(const XServer& x) : display_(envValue("DISPLAY")), driver_(envValue("SDL_VIDEODRIVER")) {
  setenv("DISPLAY", x.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
}

SdlOnX::~SdlOnX() {
  putBack("DISPLAY", display_);
  putBack("SDL_VIDEODRIVER", driver_);
}

}  // namespace bbtest
