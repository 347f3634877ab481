#include "match/streak_meter.h"

#include <algorithm>
#include <string>

#include "hoop/through_hoop.h"
#include "match/feedback_text.h"
#include "match/score.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/gui/gui.h"
#include "platform/gui/fields.h"
#include "platform/core/registry.h"
#include "shooting/new_ball.h"
#include "ui/virtual_canvas.h"

namespace {

using eng::Rect;

// Five sockets of 40 with gaps of 20, centred on the canvas's top edge.
constexpr Rect kPanel{480, 14, 320, 70};
constexpr float kSocketX = 500, kSocketY = 22, kSocket = 40, kGap = 20;
constexpr Rect kCaption{440, 86, 400, 28};
constexpr Rect kBar{500, 68, 280, 8};

}  // namespace

int StreakMeter::lit() { return ThroughHoop::hitCount % 5; }
bool StreakMeter::onFire() { return NewBall::tempBasketBall.name() == "Flameball"; }

void StreakMeter::start() {
  native_width = 1280.f;
  native_height = 800.f;
  panel_ = eng::Resources::loadTexture("feedbackPanel");
  socket_ = eng::Resources::loadTexture("feedbackSocket");
  ball_ = eng::Resources::loadTexture("feedbackBall");
  flame_ = eng::Resources::loadTexture("feedbackFlame");
  bar_ = eng::Resources::loadTexture("feedbackBar");
  wasRunning_ = false;
}

// The detector's timer gives no start time, so the meter notes when it begins to run.
void StreakMeter::update() {
  const ThroughHoop* h = hoop.tryGet();
  const bool running = h && h->running;
  if (running && !wasRunning_) streakStart_ = eng::Time::time();
  wasRunning_ = running;
}

float StreakMeter::timeLeft() const {
  const ThroughHoop* h = hoop.tryGet();
  if (!h || !h->running) return -1.f;
  return std::max(0.f, float(h->endBonusTime) - (eng::Time::time() - streakStart_));
}

void StreakMeter::onGui() {
  if (Score::isGameOver || Score::isGamePaused) return;
  VirtualCanvas::begin(native_width, native_height);
  eng::GUI::drawTexture(kPanel, panel_);
  const bool fire = onFire();
  const int n = lit();
  for (int i = 0; i < 5; ++i) {
    const Rect r{kSocketX + float(i) * (kSocket + kGap), kSocketY, kSocket, kSocket};
    eng::GUI::drawTexture(r, fire ? flame_ : i < n ? ball_ : socket_);
  }
  const float left = timeLeft();
  const ThroughHoop* h = hoop.tryGet();
  if (!fire && left > 0.f && h && h->endBonusTime > 0)
    eng::GUI::drawTexture(Rect{kBar.x, kBar.y, kBar.width * left / float(h->endBonusTime), kBar.height}, bar_);
  std::string caption;
  if (fire)
    caption = "FIRE BALL: 5 points a basket";
  else if (n == 0)
    caption = "5 baskets in " + std::to_string(h ? h->endBonusTime : 12) + " s: fire ball";
  else
    caption = std::to_string(5 - n) + " more for a fire ball";
  feedback::text(kCaption, caption, captionStyle, fire ? eng::Color{1.f, 0.7f, 0.25f, 1} : eng::Color{}, 1.f);
}

void registerStreakMeter() {
  eng::TypeBuilder<StreakMeter>("StreakMeter")
      .field("hoop", &StreakMeter::hoop)
      .field("captionStyle", &StreakMeter::captionStyle);
}
