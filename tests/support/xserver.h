#pragma once
// A private virtual X server (Xvfb) for tests that need a real window system: it picks a
// free display number itself and goes away with the object.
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

// Runs a shell command and returns what it printed on stdout.
std::string commandOutput(const std::string& command);

}  // namespace bbtest
