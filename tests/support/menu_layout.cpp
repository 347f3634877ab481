/*
 * Lists what the main menu, the help window and the settings window should draw, in drawing order,
 * on a 1280 by 800 virtual screen. Backgrounds are centred by their textures' pixel sizes, and
 * both windows start from the same one. Button rectangles are fixed and have to agree with the tap
 * points in the header: play at 490, 570 sized 300 by 150 has its centre at 640, 645.
 */
#include "support/menu_layout.h"

namespace uitest {

namespace {
constexpr float nw = 1280, nh = 800;

Cmd windowBackground() {
  const eng::Vec2 s = textureSize("popupBg");
  return image({(nw - s.x) / 2, (nh - s.y) / 2, s.x, s.y}, "popupBg");
}
}  // namespace

std::vector<Cmd> menuRows() {
  // The court ends 50 above the bottom edge, and the panel sits 50 above the centre: one 400 high
  // starts at (800 - 400) / 2 - 50 = 150.
  const eng::Vec2 court = textureSize("courtBg"), panel = textureSize("btns_bg");
  return {
      image({0, 0, nw, nh}, "bg"),
      image({(nw - court.x) / 2, nh - court.y - 50, court.x, court.y}, "courtBg"),
      image({(nw - panel.x) / 2, (nh - panel.y) / 2 - 50, panel.x, panel.y}, "btns_bg"),
      button({490, 570, 300, 150}, "play"),
      button({960, 690, 225, 100}, "settings"),
      button({800, 590, 225, 100}, "practice"),
      button({120, 690, 225, 100}, "quit"),
      button({260, 590, 225, 100}, "info"),
  };
}

std::vector<Cmd> helpRows() {
  return {
      windowBackground(),
      button({995, 200, 70, 70}, "empty"),
      label({200, 195, 880, 500}, "Help", "heading"),
      label({200, 300, 880, 500}, "Swipe your finger up to shoot the ball in hoop.", "description"),
      label({200, 350, 880, 500}, "Swipe and hold to get the power.", "description"),
      label({200, 400, 880, 500}, "Swipe left or right to get the correct angle.", "description"),
      label({200, 450, 880, 500},
            "Consecutive 5 successful shoots will get you a Fire Ball, each fireball has 5 bonus points.",
            "description"),
      label({200, 540, 880, 500}, "To score more points, Don't let go the Fire Ball mode.", "description"),
  };
}

std::vector<Cmd> settingsRows(const char* soundImage, const char* musicImage) {
  // Both switches take their size from "on", whatever image they show, so changing the image never
  // moves or resizes the expected button.
  const eng::Vec2 on = textureSize("on");
  return {
      windowBackground(),
      button({995, 200, 70, 70}, "empty"),
      label({210, 195, 980, 500}, "Settings", "heading"),
      label({320, 365, 980, 500}, "Sounds", "description"),
      label({320, 440, 980, 500}, "Music", "description"),
      button({810, 360, on.x, on.y - 10}, "empty", soundImage),
      button({810, 440, on.x, on.y - 10}, "empty", musicImage),
  };
}

}  // namespace uitest
