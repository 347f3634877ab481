#pragma once
// What one frame's GUI passes drew, in order. Tests read it; the renderer draws it.
#include <string>
#include <vector>

#include "platform/gui/style.h"

namespace eng::gui {

enum class DrawKind { Texture, Label, Button, Box };
enum class ControlState { Normal, Hover, Active, Disabled };

struct DrawCmd {
  DrawKind kind = DrawKind::Texture;
  Rect virtualRect;  // as the component passed it
  Rect screenRect;   // after the GUI matrix: pixels, origin at the top-left
  Vec2 scale{1, 1};  // the matrix's x and y scale, for text size
  Texture texture;   // Texture: the image; Button: the image content, if any
  std::string text;
  Style style;       // the style in effect (explicit or from the skin)
  ControlState state = ControlState::Normal;
  bool operator==(const DrawCmd&) const = default;
};

using DrawList = std::vector<DrawCmd>;

}  // namespace eng::gui
