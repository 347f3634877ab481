#pragma once
// A private virtual X server (Xvfb) for tests that need a real window system: it picks a
// free display number itself and goes away with the object.
#include <optional>
#include <string>

#include <sys/types.h>

namespace bbtest {

class XServer {
 public:
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  bool ok() const { return !display_.empty(); }
  const std::string& display() const { return display_; }  // e.g. ":5"

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Points SDL at `x` while it lives (DISPLAY, and the x11 video driver), and puts both back
// as they were: a later test in the same process finds its own settings again.
class SdlOnX {
 public:
  explicit SdlOnX(const XServer& x);
  ~SdlOnX();
  SdlOnX(const SdlOnX&) = delete;
  SdlOnX& operator=(const SdlOnX&) = delete;

 private:
  std::optional<std::string> display_, driver_;
};

// Runs a shell command and returns what it printed on stdout.
std::string commandOutput(const std::string& command);

}  // namespace bbtest
