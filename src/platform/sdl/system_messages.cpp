#include "platform/sdl/system_messages.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace eng {

#if !defined(__EMSCRIPTEN__)
namespace {

// Where ALSA's lines go, set on one thread while ALSA may speak on another (SDL's mixing
// thread, its thread that watches for sound cards), so under a lock. ALSA repeats itself:
// that watching thread asks it again every five seconds, and on a machine without a sound
// card each asking says the same score of lines. Each line is logged once (up to a few
// hundred different ones), not every five seconds of a run.
struct AlsaLines {
  std::mutex mutex;
  LogSink log;
  std::unordered_set<std::string> said;
  static constexpr std::size_t kMost = 256;
};
AlsaLines& alsaLines() {
  static AlsaLines* lines = new AlsaLines;  // never ended: ALSA may speak as the process ends
  return *lines;
}

// ALSA's handler type: where, then printf-style text.
void alsaMessage(const char* file, int line, const char*, int, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  std::string said = std::string("audio: ALSA: ") + text + " (" + (file ? file : "?") + ":" + std::to_string(line) + ")";
  AlsaLines& a = alsaLines();
  LogSink log;
  {
    const std::lock_guard lock(a.mutex);
    if (!a.log || a.said.size() >= AlsaLines::kMost || !a.said.insert(said).second) return;
    log = a.log;
  }
  log(said);
}

std::atomic<int> gXErrors{0};

int countXError(void*, void*) {
  ++gXErrors;
  return 0;
}

using XHandler = int (*)(void*, void*);
using SetXHandler = XHandler (*)(XHandler);

// Xlib is loaded by SDL's X11 driver only; when it is not in the process there is nothing
// to catch.
SetXHandler xSetErrorHandler() {
  void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  return lib ? reinterpret_cast<SetXHandler>(dlsym(lib, "XSetErrorHandler")) : nullptr;
}

}  // namespace

void routeAlsaMessages(LogSink log) {
  // The same library SDL opens later (one copy per process), so the handler holds for it.
  static void* lib = dlopen("libasound.so.2", RTLD_LAZY);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"));
  if (!set) return;
  {
    AlsaLines& a = alsaLines();
    const std::lock_guard lock(a.mutex);
    a.log = std::move(log);
  }
  set(alsaMessage);
}

StderrCapture::StderrCapture(bool active) {
  if (!active) return;
  std::fflush(stderr);
  file_ = std::tmpfile();
  saved_ = file_ ? dup(2) : -1;
  if (saved_ < 0 || dup2(fileno(file_), 2) < 0) {
    if (saved_ >= 0) close(saved_);
    if (file_) std::fclose(file_);
    saved_ = -1;
    file_ = nullptr;
  }
}

std::vector<std::string> StderrCapture::lines() {
  std::vector<std::string> out;
  if (!file_) return out;
  std::fflush(stderr);
  dup2(saved_, 2);
  close(saved_);
  std::rewind(file_);
  char buf[1024];
  while (std::fgets(buf, sizeof buf, file_)) {
    std::string line = buf;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (!line.empty()) out.push_back(std::move(line));
  }
  std::fclose(file_);
  file_ = nullptr;
  saved_ = -1;
  return out;
}

StderrCapture::~StderrCapture() { lines(); }

XErrorCatcher::XErrorCatcher() {
  gXErrors = 0;
  if (SetXHandler set = xSetErrorHandler()) {
    previous_ = reinterpret_cast<void*>(set(countXError));
    installed_ = true;
  }
}

XErrorCatcher::~XErrorCatcher() {
  if (SetXHandler set = xSetErrorHandler(); set && installed_) set(reinterpret_cast<XHandler>(previous_));
}

int XErrorCatcher::errors() const { return gXErrors; }

#else  // a browser has neither ALSA nor X

void routeAlsaMessages(LogSink) {}
StderrCapture::StderrCapture(bool) {}
StderrCapture::~StderrCapture() = default;
std::vector<std::string> StderrCapture::lines() { return {}; }
XErrorCatcher::XErrorCatcher() = default;
XErrorCatcher::~XErrorCatcher() = default;
int XErrorCatcher::errors() const { return 0; }

#endif

}  // namespace eng
