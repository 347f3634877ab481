// SDL's video started ahead of the window: up for as long as either lives, ended with the
// last; and left alone where the window would not open or needs no display.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/sdl/sdl_window.h"
#include "support/render_env.h"

namespace {

TEST(VideoAhead, StaysUpUntilBothItAndTheWindowAreGone) {
  bbtest::headlessEnvironment();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  eng::WindowConfig wc;
  wc.title = "video ahead";
  wc.width = 64;
  wc.height = 64;
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  auto ahead = std::make_unique<eng::SdlVideoAhead>(wc);
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  {
    eng::SdlWindow window(wc);
    EXPECT_NE(window.handle(), nullptr);
  }
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);  // the window's end is not the start's
  ahead.reset();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(VideoAhead, LeavesVideoAloneOffscreenAndWithoutADisplay) {
  bbtest::headlessEnvironment();
  struct Case {
    bool offscreen;
    const char* driver;  // SDL_VIDEODRIVER, or none
  };
  for (const Case& c : {Case{true, "offscreen"}, Case{false, nullptr}}) {
    if (c.driver) setenv("SDL_VIDEODRIVER", c.driver, 1);
    else unsetenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    eng::WindowConfig wc;
    wc.offscreen = c.offscreen;
    {
      eng::SdlVideoAhead ahead(wc);
      EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << c.offscreen;
    }
    if (display) setenv("DISPLAY", saved.c_str(), 1);
  }
}

}  // namespace
