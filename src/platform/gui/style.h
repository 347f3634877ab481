#pragma once
// How a GUI control looks: scene data, loaded from the style sheet by name.
#include <string>

#include "platform/core/math.h"
#include "platform/core/resources.h"

namespace eng::gui {

enum class Align { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                   LowerLeft, LowerCenter, LowerRight };

struct StyleState {
  Texture background;  // drawn stretched to the control's rectangle; may be empty
  Color textColor{1, 1, 1, 1};
  bool operator==(const StyleState&) const = default;
};

// Set, in place, only on the style sheet's entries and the built-in styles: those stay
// where they are and as they are while the engine runs, so a draw list may point at them
// rather than copy them. A copy is its owner's to change and is never pinned.
class Pinned {
 public:
  Pinned() = default;
  Pinned(const Pinned&) noexcept {}
  Pinned& operator=(const Pinned&) noexcept { return *this; }
  bool operator==(const Pinned&) const { return true; }  // no part of the look
  explicit operator bool() const { return on_; }

 private:
  friend struct Pinning;
  bool on_ = false;
};

struct Style {
  std::string name;
  std::string font = "DejaVuSans-Bold.ttf";
  int fontSize = 20;  // virtual units, scaled with the GUI matrix
  Align alignment = Align::UpperLeft;
  bool wordWrap = false;
  StyleState normal, hover, active, disabled;
  Pinned pinned;
  bool operator==(const Style&) const = default;
};

// The styles a control takes when none is passed explicitly.
struct Skin {
  std::string name;
  Style box, button, label;
  bool operator==(const Skin&) const = default;
};

// A default-constructed Style, pinned: what an image or an unstyled field shows.
const Style& plainStyle();
// The look controls take when a pass sets no skin of its own.
const Skin& defaultSkin();

// A component's style or skin field: one of the style sheet's entries (the plain style or
// the default skin until the scene names one), held by reference, so a GUI pass hands
// the draw list a pinned style and nothing is copied each frame.
template <class T, const T& (*Fallback)()>
class SheetRef {
 public:
  SheetRef() = default;
  explicit SheetRef(const T& entry) : p_(&entry) {}
  operator const T&() const { return *p_; }
  const T& operator*() const { return *p_; }
  const T* operator->() const { return p_; }
  const T* get() const { return p_; }

 private:
  const T* p_ = &Fallback();
};

using StyleRef = SheetRef<Style, plainStyle>;
using SkinRef = SheetRef<Skin, defaultSkin>;

}  // namespace eng::gui
