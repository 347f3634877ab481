#pragma once
// How a GUI control looks: scene data, loaded from the style sheet by name.
#include <string>

#include "platform/core/math.h"
#include "platform/render/resources.h"

namespace eng::gui {

enum class Align { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                   LowerLeft, LowerCenter, LowerRight };

struct StyleState {
  Texture background;  // drawn stretched to the control's rectangle; may be empty
  Color textColor{1, 1, 1, 1};
  bool operator==(const StyleState&) const = default;
};

struct Style {
  std::string name;
  std::string font = "DejaVuSans-Bold.ttf";
  int fontSize = 20;  // virtual units, scaled with the GUI matrix
  Align alignment = Align::UpperLeft;
  bool wordWrap = false;
  StyleState normal, hover, active, disabled;
  bool operator==(const Style&) const = default;
};

// The styles a control takes when none is passed explicitly.
struct Skin {
  std::string name;
  Style box, button, label;
  bool operator==(const Skin&) const = default;
};

}  // namespace eng::gui
