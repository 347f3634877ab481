/*
 * Turns SDL's event queue into one InputFrame per poll. The constructor resolves the configured
 * key names into a flat list of bindings; poll clears the frame's edges, lets handle work through
 * the queued events, then copies out what is held. Edges go straight into the frame as events
 * arrive, while held keys, mouse buttons and the quit flag last between polls in members. Fingers
 * and the left mouse button both feed touches_, which fills the frame's touches.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/sdl/sdl_window.h"

namespace eng {
namespace {

// The mouse's contact key; SDL finger ids are combined with their device id below.
constexpr std::int64_t kMouseKey = -1;

// Two devices may use the same finger id, so the device id goes into the upper half: device 1,
// finger 2 gives 0x100000002.
std::int64_t fingerKey(const SDL_TouchFingerEvent& f) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(f.touchId) << 32) ^
                                   static_cast<std::uint64_t>(f.fingerId));
}

// SDL's event timestamps and ticks are milliseconds since it started.
double seconds(Uint32 ticks) { return double(ticks) / 1000.0; }

// SDL numbers buttons left, middle, right; the game numbers them left, right, middle.
int mouseIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    // Side buttons have no number in the game; handle drops them on this -1.
    default: return -1;
  }
}

std::int32_t keyFromName(const std::string& name, const std::string& what) {
  const SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
  if (k == SDLK_UNKNOWN) throw DataError("input settings: " + what + ": unknown key \"" + name + "\"");
  return k;
}

}  // namespace

// A button's index is its place in names_, and heldCount_ and the bindings use the same one. A key
// may stand in several bindings, and key() then serves them all. A name SDL does not know throws
// DataError.
SdlInput::SdlInput(SdlWindow& window, const InputSettings& settings) : window_(window) {
  for (const auto& b : settings.buttons) {
    const int index = static_cast<int>(names_.size());
    names_.push_back(b.name);
    for (const auto& k : b.keys)
      bindings_.push_back({keyFromName(k, "button \"" + b.name + "\""), Action::Button, index});
  }
  heldCount_.assign(names_.size(), 0);
  for (const auto& k : settings.back) bindings_.push_back({keyFromName(k, "back"), Action::Back, -1});
  for (const auto& k : settings.fullscreen)
    bindings_.push_back({keyFromName(k, "fullscreen"), Action::Fullscreen, -1});
  keysHeld_.reserve(16);
}

// SDL gives fingers as fractions from the top left, the frame counts pixels from the bottom: at a
// height of 720, ny 0.25 becomes y 540.
Vec2 SdlInput::fingerPixels(float nx, float ny) const {
  return {nx * static_cast<float>(pixels_.x), (1.f - ny) * static_cast<float>(pixels_.y)};
}

// Mouse events come in window points, which can be larger than pixels: with 800 x 600 points over
// 1600 x 1200 pixels, (100, 50) becomes (200, 1100). The max avoids dividing by a zero window
// size.
Vec2 SdlInput::mousePixels(int x, int y) const {
  const float sx = static_cast<float>(pixels_.x) / static_cast<float>(std::max(points_.x, 1));
  const float sy = static_cast<float>(pixels_.y) / static_cast<float>(std::max(points_.y, 1));
  return {static_cast<float>(x) * sx, static_cast<float>(pixels_.y) - static_cast<float>(y) * sy};
}

void SdlInput::poll(InputFrame& frame, double) {
  frame.clearEdges();
  // Both sizes must be read before the events, whose positions are scaled by them.
  pixels_ = window_.drawableSize();
  points_ = window_.windowSize();
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, frame);
  touches_.emit(frame.touches);
  // The events' clock (their timestamps), read after the last of them came in.
  frame.clock = seconds(SDL_GetTicks());

  // A key tapped within one poll shows in buttonsDown and buttonsUp but not here, as its count is
  // back at 0.
  frame.buttonsHeld.clear();
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (heldCount_[i] > 0) frame.buttonsHeld.push_back(names_[i]);
  frame.mousePosition = mouse_;
  for (int i = 0; i < 3; ++i) frame.mouseHeld[i] = mouseHeld_[i];
  // quit_ is not reset here, so after one close request every later frame reports quit too.
  frame.quit = frame.quit || quit_;
  frame.screenWidth = pixels_.x;
  frame.screenHeight = pixels_.y;
}

void SdlInput::handle(const SDL_Event& e, InputFrame& frame) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll(frame);
      // A still screen is not redrawn; what the window system lost must be.
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        window_.damage();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      releaseAll(frame);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL can make touches out of mouse input and mouse events out of touches; dropping these
      // copies, here and in the mouse cases, keeps one press from counting twice.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const std::int64_t k = fingerKey(e.tfinger);
      const Vec2 p = fingerPixels(e.tfinger.x, e.tfinger.y);
      const double t = seconds(e.tfinger.timestamp);
      if (e.type == SDL_FINGERDOWN) touches_.down(k, p, -1, t);
      else if (e.type == SDL_FINGERMOTION) touches_.move(k, p, t);
      else touches_.up(k, p, t);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouse_ = mousePixels(e.motion.x, e.motion.y);
      touches_.move(kMouseKey, mouse_, seconds(e.motion.timestamp));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      const int i = mouseIndex(e.button.button);
      if (i < 0) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      mouse_ = mousePixels(e.button.x, e.button.y);
      (down ? frame.mouseDown : frame.mouseUp)[i] = true;
      mouseHeld_[i] = down;
      // Only the left button acts as a contact too; the others show just in the mouse fields.
      if (i == 0) {
        if (down) touches_.down(kMouseKey, mouse_, kMouseFingerId, seconds(e.button.timestamp));
        else touches_.up(kMouseKey, mouse_, seconds(e.button.timestamp));
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      key(e.key.keysym.sym, e.type == SDL_KEYDOWN, (e.key.keysym.mod & KMOD_ALT) != 0, frame);
      break;
    default:
      break;
  }
}

void SdlInput::key(std::int32_t k, bool down, bool altHeld, InputFrame& frame) {
  const auto held = std::find(keysHeld_.begin(), keysHeld_.end(), k);
  if (down == (held != keysHeld_.end())) return;  // a lost edge; keep the counts straight
  if (down) keysHeld_.push_back(k);
  else keysHeld_.erase(held);

  if (down && altHeld && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) window_.toggleFullscreen();
  for (const Binding& b : bindings_) {
    if (b.key != k) continue;
    switch (b.action) {
      case Action::Back:
        frame.backDown = frame.backDown || down;
        break;
      case Action::Fullscreen:
        if (down) window_.toggleFullscreen();
        break;
      case Action::Button: {
        // Counts the keys now holding this button. With two keys bound, pressing both and
        // releasing one goes 1, 2, 1: one down edge, and no up until the second key is released.
        int& count = heldCount_[static_cast<std::size_t>(b.button)];
        count += down ? 1 : -1;
        if (down && count == 1) frame.buttonsDown.push_back(names_[static_cast<std::size_t>(b.button)]);
        if (!down && count == 0) frame.buttonsUp.push_back(names_[static_cast<std::size_t>(b.button)]);
        break;
      }
    }
  }
}

// Focus went elsewhere: the ups for what is held now will never come.
void SdlInput::releaseAll(InputFrame& frame) {
  // Releasing the keys through key() reports the button ups and brings the counts back to 0. Each
  // call erases the entry it was given, which ends the loop, and an up that still arrives later
  // finds no held key and is ignored.
  touches_.cancelAll();
  while (!keysHeld_.empty()) key(keysHeld_.back(), false, false, frame);
  for (int i = 0; i < 3; ++i) {
    if (mouseHeld_[i]) frame.mouseUp[i] = true;
    mouseHeld_[i] = false;
  }
}

}  // namespace eng
