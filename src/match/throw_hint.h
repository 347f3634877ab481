#pragma once
// The first match's hint, "swipe, hold, lift", with a finger that acts it out. It leaves
// with the first throw and, once a throw has been made, never comes back: the store keeps
// "ThrowHintDone".
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/gui/style.h"
#include "platform/core/ref.h"
#include "platform/core/resources.h"

class ShotFeedback;

class ThrowHint : public eng::Component {
 public:
  static const std::string DONE_KEY;  // "ThrowHintDone", 1 once a throw has been made

  eng::Ref<ShotFeedback> feedback;
  eng::gui::StyleRef titleStyle;
  eng::gui::StyleRef stepStyle;
  float native_width = 1280.f;
  float native_height = 800.f;

  void start() override;
  void update() override;
  void onGui() override;

  bool showing() const { return showing_; }
  // What it says: the title, then its three steps.
  static constexpr std::array<const char*, 4> kLines{"swipe, hold, lift", "swipe quickly to aim",
                                                     "hold: the bar sets the power", "where you lift sets the aim"};

 private:
  bool showing_ = false;
  float since_ = 0.f;
  eng::Texture panel_, finger_, bar_;
};

void registerThrowHint();
