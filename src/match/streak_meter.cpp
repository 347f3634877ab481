#include "match/streak_meter.h"

#include <algorithm>
#include <string>

#include "match/feedback_text.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/gui/gui.h"
#include "platform/gui/fields.h"
#include "platform/core/registry.h"
#include "shared/match_state.h"
#include "shared/shot_events.h"
#include "shared/virtual_canvas.h"

namespace {

using eng::Rect;

// Five sockets of 40 with gaps of 20, centred on the canvas's top edge.
constexpr Rect kPanel{480, 14, 320, 70};
constexpr float kSocketX = 500, kSocketY = 22, kSocket = 40, kGap = 20;
constexpr Rect kCaption{440, 86, 400, 28};
constexpr Rect kBar{500, 68, 280, 8};

}  // namespace

Rect StreakMeter::area() {
  const float left = std::min(kPanel.x, kCaption.x), top = std::min(kPanel.y, kCaption.y);
  return {left, top, std::max(kPanel.x + kPanel.width, kCaption.x + kCaption.width) - left,
          std::max(kPanel.y + kPanel.height, kCaption.y + kCaption.height) - top};
}

int StreakMeter::lit() { return fireNext() ? 5 : StreakState::hitCount % 5; }
bool StreakMeter::onFire() { return shot::fireBallInPlay(); }
// The ball in hand may still be an ordinary one when the fifth basket drops: its basket
// would end the fire before it began, so the flames wait for a fire ball.
bool StreakMeter::fireNext() {
  return !onFire() && shot::kindOf(LaunchState::tempBasketBall) == shot::BallKind::Fire;
}

void StreakMeter::start() {
  native_width = 1280.f;
  native_height = 800.f;
  panel_ = eng::Resources::loadTexture("feedbackPanel");
  socket_ = eng::Resources::loadTexture("feedbackSocket");
  ball_ = eng::Resources::loadTexture("feedbackBall");
  flame_ = eng::Resources::loadTexture("feedbackFlame");
  bar_ = eng::Resources::loadTexture("feedbackBar");
  running_ = false;
  // Starting from the current count keeps baskets made earlier from looking like a new one.
  lastCount_ = StreakState::hitCount;
}

// Only an ordinary basket raises the count; a fire-ball basket and the clock's end clear it.
void StreakMeter::update() {
  const int count = StreakState::hitCount;
  // Expiry is tested before the rise, so a rise seen in the same frame can open the next window.
  if (running_ && eng::Time::time() - streakStart_ >= float(bonusTime)) running_ = false;
  if (count > lastCount_ && !running_) {
    running_ = true;
    streakStart_ = eng::Time::time();
  }
  // Drops are followed too: after a reset to 0, the next basket reads as a rise from 0 to 1.
  lastCount_ = count;
}

float StreakMeter::timeLeft() const {
  // -1 means no window is open, while 0 is one that has run out but is not yet closed by update().
  if (!running_) return -1.f;
  return std::max(0.f, float(bonusTime) - (eng::Time::time() - streakStart_));
}

void StreakMeter::onGui() {
  if (MatchState::isGameOver || MatchState::isGamePaused) return;
  VirtualCanvas::begin(native_width, native_height);
  eng::GUI::drawTexture(kPanel, panel_);
  const bool fire = onFire(), next = fireNext();
  const int n = lit();
  for (int i = 0; i < 5; ++i) {
    const Rect r{kSocketX + float(i) * (kSocket + kGap), kSocketY, kSocket, kSocket};
    eng::GUI::drawTexture(r, fire ? flame_ : i < n ? ball_ : socket_);
  }
  const float left = timeLeft();
  if (!fire && !next && left > 0.f && bonusTime > 0)
    eng::GUI::drawTexture(Rect{kBar.x, kBar.y, kBar.width * left / float(bonusTime), kBar.height}, bar_);
  // Worded again only when what it says changes.
  const Caption now{fire, next, n, bonusTime};
  if (!(now == captionOf_)) {
    captionOf_ = now;
    if (fire)
      caption_ = "FIRE BALL: 5 points a basket";
    else if (next)
      caption_ = "the next ball is a fire ball";
    else if (n == 0)
      caption_ = "5 baskets in " + std::to_string(bonusTime) + " s: fire ball";
    else
      caption_ = std::to_string(5 - n) + " more for a fire ball";
  }
  feedback::text(kCaption, caption_, captionStyle, fire ? eng::Color{1.f, 0.7f, 0.25f, 1} : eng::Color{}, 1.f);
}

void registerStreakMeter() {
  eng::TypeBuilder<StreakMeter>("StreakMeter")
      .field("bonusTime", &StreakMeter::bonusTime, eng::range::kSeconds)
      .field("captionStyle", &StreakMeter::captionStyle);
}
