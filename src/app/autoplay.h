#pragma once
// A player that needs no hands: it plays a court through touches on the path a finger
// takes (down, a quick drag, a slide for the sideways bend, a hold for the power, the
// lift), reading only who shoots next and where the thrown ball is. It judges the power
// right for most throws and misjudges the rest, like a fair player, so a limited-balls
// match still comes to an end.
#include <cstdint>
#include <memory>
#include <random>

#include "app/screen_taps.h"
#include "platform/input/state.h"
#include "platform/core/ref.h"
#include "shared/shot_events.h"

namespace app {

class Autoplay : public eng::InputSource, private shot::Listener {
 public:
  static constexpr float kAccuracy = 0.8f;  // share of throws with the right power band
  static constexpr int kFinger = 9;         // touch id, apart from a real finger's

  // `inner` goes on delivering its own input (window events, keys, a script).
  Autoplay(std::unique_ptr<eng::InputSource> inner, std::uint32_t seed, float accuracy = kAccuracy);
  void poll(eng::InputFrame& frame, double unscaledTime) override;

  int throws() const { return throws_; }

 private:
  enum class Step { Idle, Pressed, Dragged, Holding, Flying };
  struct Gesture {
    float power;       // where the power bar is to stand at the lift
    eng::Vec2 slide;   // from the touch's start to the lift point
  };
  Gesture plan(int shooter);
  void launched(const shot::Launch& e) override;
  void touch(eng::InputFrame& frame, eng::TouchPhase phase, eng::Vec2 at);

  std::unique_ptr<eng::InputSource> inner_;
  std::mt19937 rng_;
  float accuracy_;
  Step step_ = Step::Idle;
  eng::Vec2 start_{0, 0}, end_{0, 0};
  double dragAt_ = 0, liftAt_ = 0, restUntil_ = 0, flightEnds_ = 0;
  eng::ObjRef ball_;
  int throws_ = 0;
  ScreenTaps screens_;  // play in the menu, restart after a match
};

}  // namespace app
