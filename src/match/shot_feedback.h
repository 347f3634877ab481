#pragma once
// What a player sees and hears of each shot, on top of the rules: a whoosh at the throw,
// a pop-up at each basket ("+1", "+5" for a fire ball, "SWISH" for a clean one), a short
// miss cue, a rim clank and a board knock as loud as the impact, the net's swish, the
// announcement when fire balls start and a tick in each of the last five seconds of a
// timed match. It reads the shared match state and changes none of it.
#include <array>
#include <string>
#include <vector>

#include "platform/audio/source.h"
#include "platform/core/component.h"
#include "platform/gui/style.h"
#include "platform/core/ref.h"
#include "platform/core/resources.h"
#include "shared/shot_events.h"

class ShotFeedback : public eng::Component, public shot::Listener {
 public:
  eng::Ref<eng::AudioSource> cues;     // throw, miss, fire and countdown, at fixed levels
  eng::Ref<eng::AudioSource> impacts;  // rim and board, by impact speed
  eng::Ref<eng::AudioSource> netSource;
  eng::AudioClip throwSound, missSound, tickSound, fireSound, clankSound, boardSound, swishSound;
  eng::gui::StyleRef popupStyle;  // "+1", "+5"
  eng::gui::StyleRef labelStyle;  // "SWISH", "MISS", smaller lines
  eng::gui::StyleRef bigStyle;    // the announcement and the countdown
  float native_width = 1280.f;
  float native_height = 800.f;

  void start() override;
  void update() override;
  void onGui() override;

  // Told of each throw as things happen to its ball.
  void launched(const shot::Launch& e) override;
  void touched(const shot::Touch& e) override;
  void basket(const shot::Basket& e) override;
  void landed(const shot::Landing& e) override;
  void charged(const shot::Flight& f) override;

  int throwsThisScene() const { return throws_; }
  // How the last miss went ("short", "off the rim, long", ...), empty before the first.
  const std::string& lastMiss() const { return lastMiss_; }
  int missCues() const { return missCues_; }
  static std::string missText(const shot::Flight& f);

  // What is on screen, for the GUI pass.
  enum class Kind { Basket, FireBasket, Miss, FireStart, Count };
  struct Popup {
    Kind kind = Kind::Basket;
    bool clean = false;
    int number = 0;  // the countdown's second
    std::string why;  // a miss: how it missed
    float born = -1.f;
  };
  static float lifetime(Kind k);
  const eng::Texture& panel() const { return panel_; }

 private:
  void show(Popup p, float delay = 0.f);
  void watchFireBall();
  void showMiss(const shot::Flight& f);
  void watchClock();

  std::array<Popup, 6> popups_{};
  size_t next_ = 0;
  int throws_ = 0;
  std::string lastMiss_;
  int missCues_ = 0;
  eng::Texture panel_;
  bool fire_ = false;
  int lastCount_ = -1;
};

void registerShotFeedback();
