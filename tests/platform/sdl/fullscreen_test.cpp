// F11 asks the window manager for fullscreen. One that refuses (or none at all, as on a
// bare X server) leaves the window as it was: the game must go on drawing at the window's
// real size, and a second F11 must leave it where it started.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/sdl/sdl_window.h"
#include "support/xserver.h"

namespace {

// The window's size as the X server has it, from outside the process.
glm::ivec2 serverSize(const std::string& display, const std::string& title) {
  std::istringstream in(bbtest::commandOutput("DISPLAY=" + display + " xwininfo -name '" + title + "'"));
  glm::ivec2 size{0, 0};
  for (std::string line; std::getline(in, line);) {
    if (line.find("  Width: ") == 0) size.x = std::stoi(line.substr(9));
    if (line.find("  Height: ") == 0) size.y = std::stoi(line.substr(10));
  }
  return size;
}

TEST(Fullscreen, AWindowManagerThatRefusesLeavesTheWindowAndTheSizeTheGameDrawsAt) {
  bbtest::XServer x;  // no window manager: every fullscreen request goes unanswered
  ASSERT_TRUE(x.ok()) << "Xvfb did not start (scripts/setup.sh installs it)";
  const bbtest::SdlOnX onX(x);
  eng::WindowConfig wc;
  wc.title = "fullscreen refused";
  wc.width = 640;
  wc.height = 400;
  eng::SdlWindow window(wc);
  const glm::ivec2 start{640, 400};
  ASSERT_EQ(serverSize(x.display(), wc.title), start);
  for (const char* press : {"first F11", "second F11", "third F11"}) {
    SCOPED_TRACE(press);
    window.toggleFullscreen();
    SDL_PumpEvents();
    EXPECT_EQ(serverSize(x.display(), wc.title), start);
    EXPECT_EQ(window.drawableSize(), start);
    EXPECT_EQ(window.windowSize(), start);
  }
}

}  // namespace
