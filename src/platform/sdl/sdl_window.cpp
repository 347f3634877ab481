#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/sdl/gl/api.h"
#include "platform/sdl/host.h"
#include "platform/sdl/system_messages.h"
#include "platform/sdl/window_geometry.h"
#include "platform/sdl/window_icon.h"

namespace eng {
namespace {

bool haveDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

struct ContextKind {
  int profile, major, minor;
};
constexpr ContextKind kCore{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3};
constexpr ContextKind kEs{SDL_GL_CONTEXT_PROFILE_ES, 3, 0};

// What the driver makes when asked for no particular version: the version text of a
// hidden window's default context, or why there is none.
std::string offeredGl() {
  XErrorCatcher xErrors;
  SDL_GL_ResetAttributes();
  SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) return std::string("no GL window at all (") + SDL_GetError() + ")";
  std::string found = "no GL context at all";
  if (SDL_GLContext c = SDL_GL_CreateContext(w)) {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* version = getString ? getString(0x1F02) : nullptr;  // GL_VERSION
    found = version ? "OpenGL " + std::string(reinterpret_cast<const char*>(version)) : "a GL context of no version";
    SDL_GL_DeleteContext(c);
  }
  SDL_DestroyWindow(w);
  return found;
}

// Touches and the mouse each arrive once, on their own path.
void oneInputPath() {
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}

}  // namespace

SdlVideoAhead::SdlVideoAhead(const WindowConfig& config) {
  if (config.offscreen || !(SDL_getenv("SDL_VIDEODRIVER") || haveDisplay())) return;
  oneInputPath();
  StderrCapture said(!config.verbose);
  started_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  for (const std::string& line : said.lines())
    if (config.log) config.log("video: " + line);
}

SdlVideoAhead::~SdlVideoAhead() {
  if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SdlWindow::SdlWindow(const WindowConfig& config) : config_(config) {
  if (config_.offscreen && !SDL_getenv("SDL_VIDEODRIVER") && !haveDisplay())
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
#if !defined(__EMSCRIPTEN__)
  // Without a display SDL would find some other video driver that shows nothing.
  if (!config_.offscreen && !SDL_getenv("SDL_VIDEODRIVER") && !haveDisplay())
    throw std::runtime_error(
        "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set; "
        "start it from a desktop session, or run it with --headless");
#endif
  // The icon's file is read on a thread of its own while the window is made.
  if (!config_.icon.empty() && !config_.offscreen)
    icon_ = std::async(host::hasThreads() ? std::launch::async : std::launch::deferred, readWindowIcon, config_.icon);
  oneInputPath();
  // What SDL and the GL driver print while the window is made goes to the log; the game
  // says itself, in one line, when there is no window to be had.
  StderrCapture said(!config_.verbose);
  const auto toLog = [&] {
    for (const std::string& line : said.lines())
      if (config_.log) config_.log("video: " + line);
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    toLog();
    throw std::runtime_error(std::string("cannot open a window (SDL video: ") + SDL_GetError() +
                             "): start it from a desktop session, or run it with --headless");
  }
  bool made = false;
  std::string err;
  {
    // A driver that cannot make the context may answer with an X error, which would
    // otherwise end the process with a dump of the request.
    XErrorCatcher xErrors;
    made = (!config_.gles && tryCreate(false)) || tryCreate(true);
    err = SDL_GetError();
    if (!made && xErrors.errors() > 0) err += "; the X server refused the GL context";
  }
  if (!made) {
    const std::string found = offeredGl();
    toLog();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("no OpenGL 3.3 core or OpenGL ES 3.0 context (asked for both; found " + found + "; " +
                             err + "): install or update the graphics driver (Mesa's: package libgl1-mesa-dri), "
                             "or run with --headless");
  }
  toLog();
}

void SdlWindow::setAttributes(bool gles) const {
  const ContextKind kind = gles ? kEs : kCore;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // A window gets a depth buffer so that the renderer can draw straight into it; offscreen
  // the renderer's own framebuffer holds the picture.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config_.offscreen ? 0 : 24);
}

bool SdlWindow::tryCreate(bool gles) {
  setAttributes(gles);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
  if (config_.offscreen) flags |= SDL_WINDOW_HIDDEN;
  else if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  fullscreenAsked_ = config_.fullscreen && !config_.offscreen;
  window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             config_.width, config_.height, flags);
  if (!window_) return false;
  context_ = SDL_GL_CreateContext(window_);
  if (context_) {
    std::string missing = loadGl();
    if (missing.empty()) {
      gles_ = gles;
      glVersion_ = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
      if (SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits_) != 0) depthBits_ = 0;
      // Under Xvfb and some drivers this fails (-1); the game loop then paces itself.
      swapIntervalSet_ = SDL_GL_SetSwapInterval(config_.vsync && !config_.offscreen ? 1 : 0) == 0;
      return true;
    }
    SDL_SetError("missing GL functions: %s", missing.c_str());
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  return false;
}

SdlWindow::SdlWindow(TwinOf of) : config_(of.window.config_), gles_(of.window.gles_) {
  config_.width = config_.height = 64;
  config_.fullscreen = false;
  config_.icon.clear();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return;
  XErrorCatcher xErrors;
  setAttributes(gles_);
  window_ = SDL_CreateWindow("", 0, 0, config_.width, config_.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  if (context_ && SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits_) != 0) depthBits_ = 0;
  glVersion_ = of.window.glVersion_;
  // The new context became current here; the window's is put back.
  SDL_GL_MakeCurrent(of.window.window_, of.window.context_);
}

std::unique_ptr<SdlWindow> SdlWindow::twin() const {
  std::unique_ptr<SdlWindow> t(new SdlWindow(TwinOf{*this}));
  // Another depth would give other framebuffer formats, so other compiled code.
  if (!t->context_ || t->depthBits_ != depthBits_) return nullptr;
  return t;
}

bool SdlWindow::bindHere() { return SDL_GL_MakeCurrent(window_, context_) == 0; }
void SdlWindow::release() { SDL_GL_MakeCurrent(window_, nullptr); }
bool SdlWindow::contextLendable() const { return lendsContextOn(SDL_GetCurrentVideoDriver()); }

bool lendsContextOn(const char* videoDriver) {
  const std::string d = videoDriver ? videoDriver : "";
  return d == "x11" || d == "offscreen";
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 SdlWindow::drawableSize() const {
  if (config_.offscreen) return {config_.width, config_.height};
  if (fullscreenAsked_)
    if (const auto real = windowSystemSize(window_)) return *real;  // X has no scaling: pixels
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

float SdlWindow::density() const {
  const glm::ivec2 px = drawableSize(), pt = windowSize();
  // Judged by width alone and never below 1: 2560 pixels over 1280 points gives 2.
  return pt.x > 0 && px.x > pt.x ? float(px.x) / float(pt.x) : 1.f;
}

glm::ivec2 SdlWindow::windowSize() const {
  if (config_.offscreen) return {config_.width, config_.height};
  if (fullscreenAsked_)
    if (const auto real = windowSystemSize(window_)) return *real;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void SdlWindow::toggleFullscreen() {
  if (config_.offscreen) return;
  // From now on SDL's size may be the screen's while the window manager kept the window:
  // the sizes are asked of the window system (a round trip a frame, for players who
  // pressed F11 only).
  fullscreenAsked_ = true;
  SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::fullscreen() const {
  // SDL's desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode{};
  if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

void SdlWindow::present() {
  if (config_.offscreen) return;
  SDL_GL_SwapWindow(window_);
  shown_ = true;
}

void SdlWindow::showIcon() {
  if (shown_ && icon_.valid()) setWindowIcon(window_, icon_.get());
}

}  // namespace eng
