#pragma once
// The game's window and its GL context. Offscreen mode makes a hidden window and leaves
// the picture in the renderer's framebuffer of the requested size, for screenshots on
// machines without a display.
#include <future>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/sdl/log_sink.h"
#include "platform/sdl/window_icon.h"

struct SDL_Window;

namespace eng {

struct WindowConfig {
  std::string title = "Basketball";
  int width = 1280, height = 800;
  bool vsync = true;
  bool fullscreen = false;
  bool offscreen = false;
  bool gles = false;  // ask for GLES 3.0 straight away, as a phone would
  std::string icon;   // PNG shown by the window manager; none offscreen
  bool verbose = false;  // leave what SDL and the GL driver print on standard error
  LogSink log;           // else their lines go here
};

// SDL's video started ahead of the window, before the program starts threads of its own,
// and ended after it. Once a process has threads, every character stdio reads takes a
// lock, and X11's input method reads the locale's Compose table (half a million of them)
// as SDL's video starts: 13 M instructions more. Does nothing where the window would not
// open (no display), or offscreen; the window then says why, as before.
class SdlVideoAhead {
 public:
  explicit SdlVideoAhead(const WindowConfig& config);
  ~SdlVideoAhead();
  SdlVideoAhead(const SdlVideoAhead&) = delete;
  SdlVideoAhead& operator=(const SdlVideoAhead&) = delete;

 private:
  bool started_ = false;
};

class SdlWindow {
 public:
  // Throws std::runtime_error when no window or GL context can be had.
  explicit SdlWindow(const WindowConfig& config);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Screen size in pixels: the drawable size, or the requested size when offscreen.
  glm::ivec2 drawableSize() const;
  // Pixels per point: above 1 on a high-density display.
  float density() const;
  // Size in window coordinates, which differ from pixels on high-DPI screens.
  glm::ivec2 windowSize() const;
  void toggleFullscreen();
  bool fullscreen() const;
  // Shows the back buffer; offscreen there is nothing to show.
  void present();
  // Gives the window its icon, read while the window was made, once a frame has been shown:
  // called on each frame of the loop, it does so at the start of the one after the first,
  // so the first frame waits for nothing but itself (setting it is a quarter-megabyte
  // property sent to the X server: 0.7 ms).
  void showIcon();
  // Whether the driver took the swap interval asked for (vsync on or off).
  bool vsync() const { return config_.vsync && !config_.offscreen && swapIntervalSet_; }
  // The display's refresh rate in Hz; 60 where the display does not say.
  int refreshRate() const;
  // The window system lost the picture (exposed, resized, restored): the next frame is
  // drawn even if it equals the last one. take returns and clears it.
  void damage() { damaged_ = true; }
  bool takeDamage() {
    const bool d = damaged_;
    damaged_ = false;
    return d;
  }

  bool offscreen() const { return config_.offscreen; }
  bool gles() const { return gles_; }
  const std::string& glVersion() const { return glVersion_; }
  // Of the window's own framebuffer (0 offscreen).
  int depthBits() const { return depthBits_; }
  SDL_Window* handle() const { return window_; }

  // A small hidden window of the same kind, framebuffer formats and offscreen setting,
  // with a GL context of its own (sharing nothing), made on this thread, which keeps this
  // window's context current: another thread binds it with bindHere() to draw in it.
  // Null where the platform gives no second context.
  std::unique_ptr<SdlWindow> twin() const;
  // Makes this window's context current on the calling thread; release() makes none
  // current there. False if the driver refused.
  bool bindHere();
  void release();
  // Whether the context may be current on another thread while this one handles the
  // window's events (lendsContextOn()).
  bool contextLendable() const;

 private:
  struct TwinOf {
    const SdlWindow& window;
  };
  explicit SdlWindow(TwinOf of);
  bool tryCreate(bool gles);
  void setAttributes(bool gles) const;

  WindowConfig config_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  int depthBits_ = 0;
  bool swapIntervalSet_ = false;
  bool damaged_ = false;
  bool fullscreenAsked_ = false;  // by a toggle or at the start
  std::string glVersion_;
  std::future<WindowIcon> icon_;  // read while the window is made, given to it once shown
  bool shown_ = false;  // a frame has been presented
};

// The video drivers on which the window's context may be drawn with on another thread
// while the loop's thread pumps the window's events: on X11 (and offscreen) no event
// touches the GL surface. Elsewhere (Wayland resizes the EGL window from the event pump,
// a phone takes the surface away on pause) it stays on the loop's thread.
bool lendsContextOn(const char* videoDriver);

}  // namespace eng
