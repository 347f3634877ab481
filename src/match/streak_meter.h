#pragma once
// The way to the fire ball, at the top of the court: five sockets that fill with each
// basket of the streak, the streak's time running out beneath them, all five lit once the
// next ball readied will be a fire ball, and flames while a fire ball is in a shooter's
// hands or in the air. Reads the streak's count and the next ball from the shared match
// state, and keeps its own copy of the streak's clock: it starts with an ordinary basket
// while none runs, as the detector's does, and lasts the same bonusTime.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/gui/style.h"
#include "platform/core/ref.h"
#include "platform/core/resources.h"

class StreakMeter : public eng::Component {
 public:
  int bonusTime = 12;  // seconds, as the basket detector's endBonusTime
  eng::gui::StyleRef captionStyle;
  float native_width = 1280.f;
  float native_height = 800.f;

  void start() override;
  void update() override;
  void onGui() override;

  // Baskets shown lit (0..5), whether a fire ball is in play, and whether the next ball
  // readied will be one while none is.
  static int lit();
  static bool onFire();
  static bool fireNext();
  // Seconds of the streak left, or a negative number when no streak runs.
  float timeLeft() const;
  // What the meter covers on the 1280 x 800 canvas: its panel and the caption beneath.
  static eng::Rect area();

 private:
  eng::Texture panel_, socket_, ball_, flame_, bar_;
  bool running_ = false;
  float streakStart_ = 0.f;
  int lastCount_ = 0;
  struct Caption {
    bool fire = false, next = false;
    int lit = -1, bonusTime = 0;
    bool operator==(const Caption&) const = default;
  };
  Caption captionOf_;  // what caption_ says
  std::string caption_;
};

void registerStreakMeter();
