#pragma once
// The match screens' rectangles as the layout tables give them.
#include <string>
#include <vector>

#include "support/draw_expect.h"

namespace uitest {

namespace hud {
inline const eng::Vec2 kPause{1224, 744}, kBack{56, 744}, kWindowMenu{435, 535}, kWindowRight{835, 535};
}

// The HUD of `scene` with the numbers it should print; `right` is the time or the balls
// left (unused in scenes that show neither).
std::vector<Cmd> hudRows(const std::string& scene, int score, int best, int right);
// The pause or game-over window on `background` with the score and best it should print.
std::vector<Cmd> windowRows(bool gameOver, const std::string& background, int score, int best);

// The draw list without the power bar (its frame box and the fill drawn right after it),
// which every touch in a court scene brings up, and without the shot feedback drawn over
// the court (its styles and textures are all named "feedback...").
eng::gui::DrawList withoutPowerBar(const eng::gui::DrawList& list);
bool isFeedback(const eng::gui::DrawCmd& c);

}  // namespace uitest
