/*
 * Builds the draw commands expected from the match HUD and from the pause and game-over windows,
 * and filters recorded lists down to what those rows describe. The order of the rows matters as
 * much as their rectangles, since drawnInOrder compares them position by position.
 */
#include "support/hud_layout.h"

namespace uitest {

std::vector<Cmd> hudRows(const std::string& scene, int score, int best, int right) {
  const eng::Vec2 s = textureSize("btnScore");
  // Both columns keep a margin of 0.2 W: with W = 200 the left one starts at 40, and the right one
  // starts at 1040 and ends at 1240 of 1280.
  const float W = s.x, H = s.y, left = 0.2f * W, rightX = 1280 - 1.2f * W;
  auto n = [](int v) { return std::to_string(v); };
  std::vector<Cmd> rows = {image({left, 10, W, H}, "btnScore")};
  // Each number on its plate.
  auto number = [&](float x, float y, int v) {
    rows.push_back(image({x + 40, y + 2, W - 80, H - 4}, "hudPanel"));
    rows.push_back(label({x, y, W, H}, n(v), "hudNumber"));
  };
  number(left, 60, score);
  rows.push_back(image({left, 100, W, H}, "btnLastScore"));
  // The best score comes after the right column in PlayMode but before it in ArcadeMode. Other
  // scenes get neither.
  if (scene == "PlayMode") {
    rows.push_back(image({rightX, 10, W, H}, "btnTimeLeft"));
    number(rightX, 60, right);
    number(left, 150, best);
  } else if (scene == "ArcadeMode") {
    number(left, 150, best);
    rows.push_back(image({rightX, 10, W, H}, "btnBallsLeft"));
    number(rightX, 60, right);
  }
  rows.push_back(button({1184, 704, 80, 80}, "empty", "pause"));
  rows.push_back(button({16, 704, 80, 80}, "empty", "backButton"));
  return rows;
}

std::vector<Cmd> windowRows(bool gameOver, const std::string& background, int score, int best) {
  const eng::Vec2 s = textureSize(background.c_str());
  const float scoreY = gameOver ? 330 : 340, bestY = gameOver ? 395 : 400;
  return {
      image({(1280 - s.x) / 2, (800 - s.y) / 2, s.x, s.y}, background),
      label({730, scoreY, 200, 60}, std::to_string(score), "windowNumber"),
      label({730, bestY, 200, 60}, std::to_string(best), "windowNumber"),
      button({330, 500, 210, 70}, "empty"),
      button({730, 500, 210, 70}, "empty"),
  };
}

bool isFeedback(const eng::gui::DrawCmd& c) {
  const std::string& name = c.kind == eng::gui::DrawKind::Texture ? c.texture.name() : c.style->name;
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  return name.rfind("feedback", 0) == 0;
}

eng::gui::DrawList withoutPowerBar(const eng::gui::DrawList& list) {
  eng::gui::DrawList out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].kind == eng::gui::DrawKind::Box) {
      // The index stops on the last skipped command and the loop's own step moves past it. With
      // the box at 4, its fill at 5 and marks at 6 and 7, i ends at 7 and the next command looked
      // at is 8.
      ++i;  // and its fill, and the bands' marks over it
      while (i + 1 < list.size() && list[i + 1].kind == eng::gui::DrawKind::Texture && list[i + 1].texture.name() == "barMark") ++i;
      continue;
    }
    if (isFeedback(list[i])) continue;
    out.push_back(list[i]);
  }
  return out;
}

}  // namespace uitest
