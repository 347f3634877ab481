#pragma once
// The power bar: turns the hold after a swipe into NewBall::speedFactor and a mostly
// sideways swipe into NewBall::swipeFactore. Its GUI pass is in powerbar_gui.cpp.
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/gui/style.h"
#include "platform/core/math.h"
#include "platform/core/resources.h"
#include "shared/gesture.h"

class Powerbar : public eng::Component {
 public:
  float fullPower = 194.f;
  float thePower = 0.f;
  bool increasing = false;
  float barSpeed = 25.f;
  eng::Texture barColor;
  float fingerStartTime = 0.f;
  eng::Vec2 fingerStartPos{0.f, 0.f};
  bool showPowerBar = false;
  bool isSwipe = false;
  float minSwipeDist = 30.f;
  float maxSwipeTime = 0.5f;
  float native_width = 0.f;
  float native_height = 0.f;
  float gestureTime = 0.f;
  float gestureDist = 0.f;
  eng::gui::SkinRef customSkin;
  std::string swipe;
  float swipeType = 0.f;
  std::string swipeDirection;
  float magintude = 0.f;
  float swipeAngle = 0.f;
  eng::Vec2 _startPos{0.f, 0.f};
  eng::Vec2 _endPos{0.f, 0.f};
  eng::Vec2 direction{0.f, 0.f};
  std::string message;

  void start() override;
  void update() override;
  // GUI pass: declared here and written in powerbar_gui.cpp.
  void onGui() override;
  std::string getMsg(const std::string& val);

  // Marks across the bar at the lower edge of the medium, strong and full bands: lift
  // below the first for a flick, past the last for full power.
  static constexpr std::array<float, 3> kMarks{gesture::kPowerBands[1].lo, gesture::kPowerBands[2].lo,
                                               gesture::kPowerBands[3].lo};

 private:
  void measureSwipe(eng::Vec2 v);
  void startRising(double at);
  float powerAt(double t) const;
  double risingSince_ = 0;  // when the power started rising, on the touch clock
  eng::Texture mark_;
};

void registerPowerbar();
