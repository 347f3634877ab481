/*
 * Turns one frame's touch or mouse input and a run of control calls into draw commands and button
 * presses. beginFrame picks a single pointer out of the input and empties the list; between
 * beginPass and endPass each control maps its rectangle through the matrix and appends a command,
 * and buttons also test the pointer through press(). A press lives on between frames only as the
 * button's call index, so a pass has to call its buttons in the same order from frame to frame.
 * The free functions at the end forward to the current context.
 */
#include "platform/gui/gui.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/errors.h"
#include "platform/gui/pinning.h"

namespace eng::gui {

namespace {

// Not owned: a context set here has to be replaced, or reset to nullptr, before it is destroyed.
Context* g_current = nullptr;

Skin makeDefaultSkin() {
  Skin s;
  s.name = "default";
  s.box.name = "box";
  s.box.alignment = Align::UpperCenter;
  s.button.name = "button";
  s.button.alignment = Align::MiddleCenter;
  s.label.name = "label";
  s.label.wordWrap = true;
  return s;
}

// A point of the GUI's plane (z 0, w 1) through the matrix.
Vec2 apply(const Mat4& m, Vec2 p) {
  // Columns come first in the indexing, so m[3] is the translation. There is no division by w,
  // which limits the matrix to affine ones.
  return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}

// Corners go through the matrix separately so a mirroring scale still gives a proper rectangle.
Rect toScreen(const Mat4& m, Rect r) {
  const Vec2 a = apply(m, {r.x, r.y});
  const Vec2 b = apply(m, {r.x + r.width, r.y + r.height});
  // With x scaled by -1, a rectangle at x 10 and 20 wide has corners at -10 and -30; the smaller
  // one, -30, becomes x and the width stays 20.
  return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

}  // namespace

namespace {
// Built once and pinned where they stay.
template <class T>
struct Builtin {
  T value;
  // Pins the member after the move, as copying or moving a style leaves its pin behind; pinning v
  // first would be lost.
  explicit Builtin(T v) : value(std::move(v)) { Pinning::pin(value); }
};
}  // namespace

const Skin& defaultSkin() {
  // Built on the first call, so a context or a SheetRef constructed during static start-up already
  // finds it.
  static const Builtin<Skin> skin(makeDefaultSkin());
  return skin.value;
}

const Style& plainStyle() {
  static const Builtin<Style> style{Style()};
  return style.value;
}

void Context::setCurrent(Context* c) { g_current = c; }
Context* Context::current() { return g_current; }

Context::Pointer Context::fromTouch(const Touch& t, int screenHeight) {
  Pointer p;
  // On a screen 600 high, a touch at y 100 from the bottom becomes y 500 from the top.
  p.position = {t.position.x, float(screenHeight) - t.position.y};  // input is bottom-up, the GUI top-down
  p.down = t.phase == TouchPhase::Began;
  p.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  p.canceled = t.phase == TouchPhase::Canceled;
  p.held = !p.up;
  return p;
}

// Keeps to the finger followed so far while it is still listed, else takes the first touch, and
// falls back to the mouse only when there are no touches.
Context::Pointer Context::pointerFrom(const InputFrame& in) {
  second_.reset();
  const Touch* followed = nullptr;
  for (const Touch& t : in.touches)
    if (t.fingerId == finger_) followed = &t;
  if (!followed && !in.touches.empty()) followed = &in.touches.front();
  if (!followed) {
    finger_ = -1;
    Pointer p;
    p.position = {in.mousePosition.x, float(in.screenHeight) - in.mousePosition.y};
    p.down = in.mouseDown[0];
    p.up = in.mouseUp[0];
    // A click that goes down and up within one frame has both edges set and is not held, so
    // press() can start and complete it in one call.
    p.held = (in.mouseHeld[0] || p.down) && !p.up;
    return p;
  }
  // Only the first other finger that began this frame is kept; press() decides whether it takes
  // over.
  for (const Touch& t : in.touches)
    if (&t != followed && t.phase == TouchPhase::Began) {
      second_ = Second{fromTouch(t, in.screenHeight), t.fingerId, {}};
      break;
    }
  const Pointer p = fromTouch(*followed, in.screenHeight);
  // A lifted finger is let go at once, so the next frame is free to follow another touch.
  finger_ = p.up ? -1 : followed->fingerId;
  return p;
}

void Context::beginFrame(const InputFrame& in) {
  const Pointer next = pointerFrom(in);
  // A release that no button saw, or a fresh down, ends whatever press was held.
  if (pointer_.up || next.down) activeId_ = kNoControl;
  // Assigned after the test above, which needs last frame's pointer: a release stays visible for
  // its whole frame and is cleared up at the start of the next.
  pointer_ = next;
  downTaken_ = false;
  inPass_ = false;
  list_.clear();
}

void Context::beginPass() {
  if (inPass_) throw std::logic_error("GUI pass begun twice without endPass");
  inPass_ = true;
  // Ids count buttons from 0 in each pass; that is how activeId_ finds the same button again in a
  // later frame.
  nextId_ = 0;
  // Also brings the pointer's virtual position up to date, which beginFrame leaves alone, so
  // beginFrame has to come first.
  setMatrix(Mat4(1));
  skin_ = &defaultSkin();
  enabled_ = true;
}

void Context::endPass() {
  if (!inPass_) throw std::logic_error("GUI endPass without beginPass");
  inPass_ = false;
}

// Every pass sets the same canvas matrix again: its inverse is kept.
void Context::setMatrix(const Mat4& m) {
  matrix_ = m;
  if (m != invertedFrom_) {
    invertedFrom_ = m;
    inverse_ = glm::inverse(m);
  }
  // Done even when the matrix is unchanged, since the pointer may have moved since the last call.
  pointerVirtual_ = apply(inverse_, pointer_.position);
  if (second_) second_->virtualAt = apply(inverse_, second_->pointer.position);
}

void Context::setSkin(const Skin* s) { skin_ = s ? s : &defaultSkin(); }

void Context::requirePass() const {
  if (!inPass_) throw std::logic_error("GUI controls can only be drawn inside a GUI pass");
}

ControlState Context::passiveState(Rect r) const {
  if (!enabled_) return ControlState::Disabled;
  return r.contains(pointerVirtual_) ? ControlState::Hover : ControlState::Normal;
}

bool Context::press(Rect r, ControlState& state) {
  // Counted for disabled buttons too, so switching one off does not shift the ids of those after
  // it.
  const int id = nextId_++;
  // A second finger that comes down on a control while the first presses none takes the
  // pointer over: a tap on a button while another finger aims.
  if (enabled_ && second_ && !downTaken_ && activeId_ == kNoControl && r.contains(second_->virtualAt) &&
      !(pointer_.down && r.contains(pointerVirtual_))) {
    // The second finger's down is still set, so the test below gives this button the press in the
    // same call.
    pointer_ = second_->pointer;
    pointerVirtual_ = second_->virtualAt;
    finger_ = second_->finger;
    second_.reset();
  }
  const bool over = r.contains(pointerVirtual_);
  // Where buttons overlap, the first one called takes the down and the later ones find it taken.
  if (enabled_ && over && pointer_.down && !downTaken_) {
    activeId_ = id;
    downTaken_ = true;
  }
  bool pressed = false;
  // Letting go ends the hold; a pointer that is simply no longer held (a lost release)
  // ends it without a press.
  if (activeId_ == id && !pointer_.held) {
    // Down on the button in one frame and up outside it in the next: over is false, so the hold
    // ends and no press is reported.
    pressed = pointer_.up && !pointer_.canceled && enabled_ && over;
    activeId_ = kNoControl;
  }
  if (!enabled_)
    state = ControlState::Disabled;
  else if (activeId_ == id && over)
    state = ControlState::Active;
  else
    state = over ? ControlState::Hover : ControlState::Normal;
  return pressed;
}

void Context::push(DrawKind kind, Rect r, const Texture& texture, std::string_view text,
                   const Style& style, ControlState state, std::optional<Color> ink) {
  list_.emplace_back(kind, r, toScreen(matrix_, r), Vec2(matrix_[0][0], matrix_[1][1]), texture, text, style, state,
                     ink);
}

void Context::label(Rect r, std::string_view text, const Style& style) {
  requirePass();
  push(DrawKind::Label, r, Texture(), text, style, passiveState(r));
}

void Context::label(Rect r, std::string_view text) { label(r, text, skin_->label); }

void Context::label(Rect r, std::string_view text, const Style& style, Color ink) {
  requirePass();
  push(DrawKind::Label, r, Texture(), text, style, passiveState(r), ink);
}

bool Context::button(Rect r, std::string_view text, const Style& style) {
  requirePass();
  ControlState state;
  // Has to run before push, which needs the state it fills in.
  const bool pressed = press(r, state);
  push(DrawKind::Button, r, Texture(), text, style, state);
  return pressed;
}

// An empty image is allowed: the button then shows only its style.
bool Context::button(Rect r, const Texture& image, const Style& style) {
  requirePass();
  ControlState state;
  const bool pressed = press(r, state);
  push(DrawKind::Button, r, image, {}, style, state);
  return pressed;
}

bool Context::button(Rect r, std::string_view text) { return button(r, text, skin_->button); }

void Context::box(Rect r, std::string_view text, const Style& style) {
  requirePass();
  push(DrawKind::Box, r, Texture(), text, style, passiveState(r));
}

void Context::box(Rect r, std::string_view text) { box(r, text, skin_->box); }

void Context::drawTexture(Rect r, const Texture& texture) {
  requirePass();
  if (!texture) throw MissingReferenceError("GUI drawTexture with a texture that was never loaded");
  push(DrawKind::Texture, r, texture, {}, plainStyle(), passiveState(r));
}

}  // namespace eng::gui

namespace eng::GUI {

namespace {
gui::Context& ctx() {
  gui::Context* c = gui::Context::current();
  if (!c) throw std::logic_error("GUI call with no current GUI context");
  return *c;
}
}  // namespace

const Mat4& matrix() { return ctx().matrix(); }
void setMatrix(const Mat4& m) { ctx().setMatrix(m); }
const gui::Skin& skin() { return ctx().skin(); }
void setSkin(const gui::Skin* s) { ctx().setSkin(s); }
bool enabled() { return ctx().enabled(); }
void setEnabled(bool on) { ctx().setEnabled(on); }

void label(Rect r, std::string_view text, const gui::Style& style) { ctx().label(r, text, style); }
void label(Rect r, std::string_view text) { ctx().label(r, text); }
void label(Rect r, std::string_view text, const gui::Style& style, Color ink) { ctx().label(r, text, style, ink); }
bool button(Rect r, std::string_view text, const gui::Style& style) { return ctx().button(r, text, style); }
bool button(Rect r, const Texture& image, const gui::Style& style) { return ctx().button(r, image, style); }
bool button(Rect r, std::string_view text) { return ctx().button(r, text); }
void box(Rect r, std::string_view text, const gui::Style& style) { ctx().box(r, text, style); }
void box(Rect r, std::string_view text) { ctx().box(r, text); }
void drawTexture(Rect r, const Texture& texture) { ctx().drawTexture(r, texture); }

}  // namespace eng::GUI
