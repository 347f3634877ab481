#pragma once
// The system libraries under SDL print their own complaints on the terminal (ALSA on a
// machine without a sound card, Mesa's loader, Xlib's fatal error report). These bring
// them into the game's log instead, or catch them so the game can say in one line what
// went wrong.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sdl/log_sink.h"

namespace eng {

// ALSA's messages become log lines ("audio: ALSA: ..."), each line once however often
// ALSA says it; `log` may be called on any thread. Call before opening audio.
void routeAlsaMessages(LogSink log);

// While alive (and `active`), what the libraries write on standard error goes to a
// scratch file instead; `lines` hands it over, for the log. Around the window's creation,
// where GL drivers and SDL's X11 driver say what they could not load.
class StderrCapture {
 public:
  explicit StderrCapture(bool active);
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  // Ends the capture and returns what was written, a line each.
  std::vector<std::string> lines();

 private:
  // The browser's build captures nothing and leaves these unused.
  [[maybe_unused]] int saved_ = -1;
  [[maybe_unused]] std::FILE* file_ = nullptr;
};

// While alive, an X protocol error does not end the process (Xlib's default) but is
// counted: a GL driver that cannot make a context then fails the game's own check.
class XErrorCatcher {
 public:
  XErrorCatcher();
  ~XErrorCatcher();
  XErrorCatcher(const XErrorCatcher&) = delete;
  XErrorCatcher& operator=(const XErrorCatcher&) = delete;
  int errors() const;

 private:
  [[maybe_unused]] void* previous_ = nullptr;  // unused in the browser's build, as above
  [[maybe_unused]] bool installed_ = false;
};

}  // namespace eng
