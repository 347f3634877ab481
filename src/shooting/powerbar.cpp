/*
 * Times and measures a gesture and turns it into the speedFactor and swipeFactore that NewBall
 * throws with. Once a touch passes the swipe distance, or a button goes down, startRising() notes
 * the moment and powerAt() derives the power from the time held since. While it rises, each frame
 * stores the matching band's speed; the lift computes it once more and measureSwipe() decides
 * whether the swipe bends the throw. update() has to run before NewBall's, which reads both values
 * on the same lift.
 */
#include "shooting/powerbar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/application.h"
#include "platform/gui/fields.h"
#include "platform/input/input.h"
#include "platform/core/registry.h"
#include "shared/gesture.h"
#include "shooting/new_ball.h"
#include "shared/collected_message.h"
#include "shared/match_state.h"

namespace {

bool anyButton(bool (*edge)(std::string_view)) {
  for (std::string_view b : gesture::kButtons)
    if (edge(b)) return true;
  return false;
}

// Degrees between the swipe and the axis, capped at 75: (100, -100) against kDown gives 45, while
// (100, 10) gives about 96 and so 75.
float angleTo(eng::Vec2 v, eng::Vec3 axis) { return eng::clamp(eng::angleBetween(eng::Vec3(v, 0.f), axis), 0.f, 75.f); }

const eng::Vec3 kUp(0.f, 1.f, 0.f), kDown(0.f, -1.f, 0.f);

}  // namespace

void Powerbar::start() {
  native_width = 1280.f;
  native_height = 800.f;
  // With fullPower at 194 the bar fills in about 1.5 seconds at 130 and 3.9 at 50.
  barSpeed = eng::Application::isEditor() ? 50.f : 130.f;
  mark_ = eng::Resources::loadTexture("barMark");
}

void Powerbar::update() {
  if (MatchState::isGameOver) return;

  if (eng::Application::isEditor()) {
    if (eng::Input::getMouseButtonDown(0)) _startPos = eng::Input::mousePosition();
    if (eng::Input::getMouseButtonUp(0)) {
      _endPos = eng::Input::mousePosition();
      swipeAngle = angleTo(_endPos - _startPos, kUp);
    }
    direction = _endPos - _startPos;
    if (std::abs(direction.x) > std::abs(direction.y)) {
      swipeDirection = "Horizontal";
      swipeType = eng::sign(direction.x);
    }
  }

  for (int i = 0; i < eng::Input::touchCount(); ++i) {
    const eng::Touch touch = eng::Input::getTouch(i);
    switch (touch.phase) {
      // Times are the touch's own: the power is what the finger held, however far apart
      // the frames come, and the bar shows it as it stands at each frame.
      case eng::TouchPhase::Began:
        showPowerBar = true;
        isSwipe = true;
        fingerStartTime = float(touch.time);
        fingerStartPos = touch.position;
        NewBall::speedFactor = 0.f;
        // Has to go along with the bend: while it says Horizontal, the code below can write
        // swipeFactore again every frame.
        swipeDirection.clear();
        NewBall::swipeFactore = 0.f;
        break;
      case eng::TouchPhase::Moved:
        gestureTime = float(touch.time) - fingerStartTime;
        gestureDist = glm::length(touch.position - fingerStartPos);
        if (!isSwipe || increasing) break;
        // Counts from the moment the distance was passed, not from this frame: noticed 0.05
        // seconds late at barSpeed 130, the bar already stands at 6.5.
        if (const auto at = gesture::passedAt(touch, fingerStartPos, fingerStartTime, minSwipeDist, maxSwipeTime))
          startRising(at->time);
        break;
      case eng::TouchPhase::Ended:
        // A touch that never started the rise is not measured and leaves the speed at the zero set
        // when it began.
        if (increasing) {
          // The throw takes the power held up to the lift itself, whatever the last frame
          // showed of it.
          NewBall::speedFactor = gesture::heldBand(powerAt(touch.time)).speedFactor;
          measureSwipe(touch.position - fingerStartPos);
        }
        // Must be off before the end of update(), or the rising block there would replace the
        // lift's speed with one for the current time.
        increasing = false;
        thePower = 0.f;
        isSwipe = false;
        break;
      case eng::TouchPhase::Stationary:
      case eng::TouchPhase::Canceled:
        break;
    }
  }

  if (anyButton(eng::Input::getButtonDown)) {
    if (!increasing) startRising(eng::Input::time());
    showPowerBar = true;
  }
  // speedFactor is left as the last rising frame stored it, for NewBall to read on this same
  // release.
  if (anyButton(eng::Input::getButtonUp)) {
    increasing = false;
    showPowerBar = false;
    thePower = 0.f;
  }

  if (swipeDirection == "Horizontal")
    if (const auto* b = gesture::bandAt(gesture::kSidewaysBands, swipeAngle))
      NewBall::swipeFactore = swipeType > 0.f ? -b->bend : b->bend;  // rightward bends to -x
  if (increasing) {
    thePower = powerAt(eng::Input::time());
    if (const auto* b = gesture::bandAt(gesture::kPowerBands, thePower)) NewBall::speedFactor = b->speedFactor;
  }
}

void Powerbar::startRising(double at) {
  increasing = true;
  risingSince_ = at;
}

// The power has risen at barSpeed since the swipe passed its mark, for the touch clock's
// seconds (which stand still while the match is paused), up to the full bar.
float Powerbar::powerAt(double t) const {
  // At barSpeed 130, half a second gives 65 and two seconds 260, cut to a fullPower of 194. A time
  // before the start counts as zero.
  return eng::clamp(float(std::max(0.0, t - risingSince_)) * barSpeed, 0.f, fullPower);
}

// A swipe wider than it is high is measured from straight down, so (100, -50) gives about 63
// degrees and (100, 50) about 117, capped at 75. Others keep their angle from straight up and
// leave swipeDirection alone.
void Powerbar::measureSwipe(eng::Vec2 v) {
  direction = v;
  magintude = glm::length(v);
  swipeAngle = angleTo(v, kUp);
  if (std::abs(v.x) > std::abs(v.y)) {
    swipeDirection = "Horizontal";
    swipeType = eng::sign(v.x);
    swipeAngle = angleTo(v, kDown);
  }
}

std::string Powerbar::getMsg(const std::string& val) { return CollectedMessage::append(message, val); }

// risingSince_ and mark_ are not registered; startRising() and start() fill them at run time.
void registerPowerbar() {
  eng::TypeBuilder<Powerbar>("Powerbar")
      .order(-10)  // before NewBall, so a swipe's sideways bend reaches the same frame's launch
      .field("fullPower", &Powerbar::fullPower, eng::range::kFactor)
      .field("thePower", &Powerbar::thePower, eng::range::kFactor)
      .field("increasing", &Powerbar::increasing)
      .field("barSpeed", &Powerbar::barSpeed, eng::range::kFactor)
      .field("barColor", &Powerbar::barColor)
      .field("fingerStartTime", &Powerbar::fingerStartTime, eng::range::kSeconds)
      .field("fingerStartPos", &Powerbar::fingerStartPos, eng::range::kPlace)
      .field("showPowerBar", &Powerbar::showPowerBar)
      .field("isSwipe", &Powerbar::isSwipe)
      .field("minSwipeDist", &Powerbar::minSwipeDist, eng::range::kPixels)
      .field("maxSwipeTime", &Powerbar::maxSwipeTime, eng::range::kSeconds)
      .field("native_width", &Powerbar::native_width, eng::range::kPixels)
      .field("native_height", &Powerbar::native_height, eng::range::kPixels)
      .field("gestureTime", &Powerbar::gestureTime, eng::range::kSeconds)
      .field("gestureDist", &Powerbar::gestureDist, eng::range::kPlace)
      .field("customSkin", &Powerbar::customSkin)
      .field("swipe", &Powerbar::swipe)
      .field("swipeType", &Powerbar::swipeType, eng::range::kFactor)
      .field("swipeDirection", &Powerbar::swipeDirection)
      .field("magintude", &Powerbar::magintude, eng::range::kPlace)
      .field("swipeAngle", &Powerbar::swipeAngle, eng::range::kDegrees)
      .field("_startPos", &Powerbar::_startPos, eng::range::kPlace)
      .field("_endPos", &Powerbar::_endPos, eng::range::kPlace)
      .field("direction", &Powerbar::direction, eng::range::kPlace)
      .field("message", &Powerbar::message)
      .op("getMsg", &Powerbar::getMsg);
}
