#pragma once
// A hint that follows the player's misses: after two misses in a row from a spot, the next
// time that spot is up its throw is shown (the swipe, and where on the bar to lift), once.
// A spot that has scored is never hinted again: the store keeps the spots that have
// scored in "SpotsScored", one bit a spot.
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/gui/style.h"
#include "platform/core/resources.h"
#include "shared/shot_events.h"

class SpotHint : public eng::Component, public shot::Listener {
 public:
  static const std::string SCORED_KEY;  // "SpotsScored"
  static constexpr float kShowFor = 5.f;  // seconds of game time

  eng::gui::StyleRef titleStyle;
  eng::gui::StyleRef stepStyle;
  float native_width = 1280.f;
  float native_height = 800.f;

  void start() override;
  void onGui() override;

  void readied(const shot::Ready& e) override;
  void basket(const shot::Basket& e) override;
  void landed(const shot::Landing& e) override;

  // The hint on screen now (empty for none), and for which spot.
  const std::string& text() const;
  int spot() const { return showing_; }

 private:
  bool scoredFrom(int spot) const;
  std::array<int, 6> missesInARow_{};
  std::array<bool, 6> due_{};
  int showing_ = 0;
  float since_ = 0.f;
  std::string text_;
  eng::Texture panel_;
};

void registerSpotHint();
