#pragma once
// Immediate-mode GUI. Screens lay out in virtual units, the GUI matrix maps them to the
// screen, and every control lands in a draw list that the renderer draws and tests read.
#include <optional>
#include <string_view>

#include "platform/gui/draw.h"
#include "platform/input/state.h"
#include "platform/core/math.h"

namespace eng::gui {

class Context {
 public:
  // The one the eng::GUI functions talk to; nullptr when none is set.
  static void setCurrent(Context* c);
  static Context* current();

  // Takes this frame's pointer from the input and starts a new draw list.
  void beginFrame(const InputFrame& in);
  // Each pass starts from the identity matrix, the default skin and enabled controls.
  void beginPass();
  void endPass();

  const Mat4& matrix() const { return matrix_; }
  void setMatrix(const Mat4& m);
  const Skin& skin() const { return *skin_; }
  void setSkin(const Skin* s);  // nullptr: the default skin
  bool enabled() const { return enabled_; }
  void setEnabled(bool on) { enabled_ = on; }

  void label(Rect r, std::string_view text, const Style& style);
  void label(Rect r, std::string_view text);
  // In `ink` whatever the pointer does, over the style's text colours.
  void label(Rect r, std::string_view text, const Style& style, Color ink);
  // True in the pass that completes a press: down inside, then released inside.
  bool button(Rect r, std::string_view text, const Style& style);
  bool button(Rect r, const Texture& image, const Style& style);
  bool button(Rect r, std::string_view text);
  void box(Rect r, std::string_view text, const Style& style);
  void box(Rect r, std::string_view text);
  // Stretched to the rectangle; an empty texture throws MissingReferenceError.
  void drawTexture(Rect r, const Texture& texture);

  // Everything the passes of this frame drew so far, in call order.
  const DrawList& drawList() const { return list_; }

 private:
  struct Pointer {
    Vec2 position{0, 0};  // screen pixels, origin at the top-left
    bool down = false, up = false, held = false;
    bool canceled = false;  // the system took the touch: it lets go but presses nothing
  };

  // The GUI follows one finger (the first down, until it lifts); another finger that comes
  // down on a control while the followed one presses none takes over there (press()).
  Pointer pointerFrom(const InputFrame& in);
  static Pointer fromTouch(const Touch& t, int screenHeight);
  void requirePass() const;
  ControlState passiveState(Rect r) const;
  bool press(Rect r, ControlState& state);
  void push(DrawKind kind, Rect r, const Texture& texture, std::string_view text,
            const Style& style, ControlState state, std::optional<Color> ink = std::nullopt);

  static constexpr int kNoControl = -1;

  Pointer pointer_;
  int finger_ = -1;  // the touch the pointer follows, -1: none
  struct Second {
    Pointer pointer;
    int finger;
    Vec2 virtualAt;
  };
  std::optional<Second> second_;  // a finger that came down this frame besides the followed one
  Vec2 pointerVirtual_{0, 0};
  Mat4 matrix_{1};
  Mat4 invertedFrom_{1}, inverse_{1};  // the last matrix set and its inverse
  const Skin* skin_ = &defaultSkin();
  bool enabled_ = true;
  bool inPass_ = false;
  int nextId_ = 0;
  int activeId_ = kNoControl;  // the button holding the press, by call order
  bool downTaken_ = false;     // this frame's down already went to a button
  DrawList list_;
};

}  // namespace eng::gui

// The current context's controls, for component code. Throw std::logic_error when no
// context is current.
namespace eng::GUI {

const Mat4& matrix();
void setMatrix(const Mat4& m);
const gui::Skin& skin();
void setSkin(const gui::Skin* s);
bool enabled();
void setEnabled(bool on);

void label(Rect r, std::string_view text, const gui::Style& style);
void label(Rect r, std::string_view text);
void label(Rect r, std::string_view text, const gui::Style& style, Color ink);
bool button(Rect r, std::string_view text, const gui::Style& style);
bool button(Rect r, const Texture& image, const gui::Style& style);
bool button(Rect r, std::string_view text);
void box(Rect r, std::string_view text, const gui::Style& style);
void box(Rect r, std::string_view text);
void drawTexture(Rect r, const Texture& texture);

}  // namespace eng::GUI
