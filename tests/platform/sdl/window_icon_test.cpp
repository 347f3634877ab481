// The game's window carries its icon for the window manager (task bar, switcher).
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/resources.h"
#include "platform/sdl/sdl_window.h"
#include "support/render_env.h"
#include "support/xserver.h"

namespace {

// The icon as the X server holds it: width, height, then one ARGB word a pixel.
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

TEST(WindowIcon, TheWindowShowsTheGamesOwnIconAndNoneWhenNotGivenOne) {
  bbtest::headlessEnvironment();
  bbtest::XServer x;
  ASSERT_TRUE(x.ok()) << "Xvfb did not start (scripts/setup.sh installs it)";
  setenv("DISPLAY", x.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const std::string path = eng::AssetPaths::defaults().built + "/icons/icon-256.png";
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr) << path;

  eng::WindowConfig wc;
  wc.title = "icon test window";
  wc.width = 320;
  wc.height = 200;
  wc.icon = path;
  {
    eng::SdlWindow window(wc);
    const std::vector<uint32_t> icon = windowIcon(x.display(), wc.title);
    ASSERT_EQ(icon.size(), size_t(2 + w * h)) << "xprop (x11-utils) found no icon";
    EXPECT_EQ(icon[0], uint32_t(w));
    EXPECT_EQ(icon[1], uint32_t(h));
    // Every pixel as drawn: the corners see-through, the ball opaque.
    int same = 0;
    for (int i = 0; i < w * h; ++i) {
      const unsigned char* p = png + size_t(i) * 4;
      const uint32_t argb = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
      same += icon[size_t(2 + i)] == argb || (p[3] == 0 && icon[size_t(2 + i)] >> 24 == 0);
    }
    EXPECT_EQ(same, w * h);
  }
  stbi_image_free(png);

  wc.title = "icon test without";
  wc.icon.clear();
  eng::SdlWindow plain(wc);
  EXPECT_TRUE(windowIcon(x.display(), wc.title).empty());
}

}  // namespace
