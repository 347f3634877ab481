// The game's window carries its icon for the window manager (task bar, switcher).
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/resources.h"
#include "platform/sdl/sdl_window.h"
#include "support/xserver.h"

namespace {

// The icon as the X server holds it for the window of that title: width, height, then one
// ARGB word a pixel; empty while there is no such window or it has no icon.
std::vector<uint32_t> windowIcon(const std::string& display, const std::string& title) {
  std::istringstream in(bbtest::commandOutput("DISPLAY=" + display + " xprop -len 1000000 -name '" + title +
                                              "' -notype 32c _NET_WM_ICON 2>/dev/null"));
  std::string word;
  in >> word >> word;  // "_NET_WM_ICON", "="
  std::vector<uint32_t> values;
  for (unsigned long v; in >> v;) {
    values.push_back(uint32_t(v));
    in.ignore(1);  // the comma
  }
  return values;
}

TEST(WindowIcon, TheGamesWindowShowsTheIconArtgenDrew) {
  bbtest::XServer x;
  ASSERT_TRUE(x.ok()) << "Xvfb did not start (scripts/setup.sh installs it)";
  const std::string path = eng::AssetPaths::defaults().built + "/icons/icon-256.png";
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr) << path;

  // The real program in its window, long enough to be looked at.
  const std::string dir = testing::TempDir();
  const pid_t game = fork();
  if (game == 0) {
    setenv("DISPLAY", x.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string prefs = dir + "/icon_prefs_" + std::to_string(getpid()) + ".sqlite";
    const std::string log = dir + "/icon_log_" + std::to_string(getpid()) + ".txt";
    execl(BB_BINARY, BB_BINARY, "--frames", "100000", "--prefs", prefs.c_str(), "--log", log.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(game, 0);
  std::vector<uint32_t> icon;
  // Until the window is up (a ceiling only against a hang).
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((icon = windowIcon(x.display(), "Basketball")).empty() && std::chrono::steady_clock::now() < give_up &&
         waitpid(game, nullptr, WNOHANG) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(game, SIGTERM);
  waitpid(game, nullptr, 0);

  ASSERT_EQ(icon.size(), size_t(2 + w * h)) << "no icon on the window (xprop is in x11-utils)";
  EXPECT_EQ(icon[0], uint32_t(w));
  EXPECT_EQ(icon[1], uint32_t(h));
  // Every pixel as drawn (the see-through corners in any colour).
  int same = 0;
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* p = png + size_t(i) * 4;
    const uint32_t argb = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    same += icon[size_t(2 + i)] == argb || (p[3] == 0 && icon[size_t(2 + i)] >> 24 == 0);
  }
  EXPECT_EQ(same, w * h);
  stbi_image_free(png);
}

// The icon waits for the first frame to be shown and is given on the frame after it: the
// first frame pays nothing for it.
TEST(WindowIcon, TheIconComesOnTheFrameAfterTheFirst) {
  bbtest::XServer x;
  ASSERT_TRUE(x.ok()) << "Xvfb did not start (scripts/setup.sh installs it)";
  const bbtest::SdlOnX onX(x);
  eng::WindowConfig wc;
  wc.title = "icon order";
  wc.width = 64;
  wc.height = 48;
  wc.vsync = false;
  wc.icon = eng::AssetPaths::defaults().built + "/icons/icon-256.png";
  eng::SdlWindow window(wc);
  const auto icon = [&] { return windowIcon(x.display(), wc.title); };
  window.showIcon();  // a loop's first frame begins: nothing shown yet
  EXPECT_TRUE(icon().empty());
  window.present();  // the first frame shows
  EXPECT_TRUE(icon().empty());
  window.showIcon();  // the second frame begins
  // The server takes the property in its own time: looked for until there (a ceiling only
  // against a hang).
  std::vector<uint32_t> given;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((given = icon()).empty() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(given.size(), size_t(2 + 256 * 256));
  EXPECT_EQ(given[0], 256u);
  EXPECT_EQ(given[1], 256u);
}

}  // namespace
