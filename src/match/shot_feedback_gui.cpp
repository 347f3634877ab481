// ShotFeedback's GUI pass: the pop-ups over the court, on the 1280 x 800 canvas, clear of
// the HUD's corners and its buttons. Nothing shows over the pause or game-over windows.
#include <algorithm>
#include <string>

#include "match/feedback_text.h"
#include "platform/gui/gui.h"
#include "platform/core/game_time.h"
#include "match/shot_feedback.h"
#include "shared/match_state.h"
#include "shared/shot_events.h"
#include "shared/virtual_canvas.h"

namespace {

using eng::Color;
using eng::Rect;
using Kind = ShotFeedback::Kind;

const Color kWhite{1, 1, 1, 1};
const Color kFire{1.f, 0.62f, 0.12f, 1};
const Color kSwish{0.55f, 0.9f, 1.f, 1};
const Color kMiss{1.f, 0.5f, 0.45f, 1};
const Color kCount{1.f, 0.85f, 0.3f, 1};

// Baskets rise from just above the ring's usual place on screen and fade as they go.
void drawBasket(const ShotFeedback& f, const ShotFeedback::Popup& p, float t) {
  const float rise = 60.f * t * (2.f - t), alpha = feedback::fadeOut(t);
  const bool fire = p.kind == Kind::FireBasket;
  feedback::text(Rect{440, 200 - rise, 400, 90}, fire ? "+5" : "+1", f.popupStyle, fire ? kFire : kWhite, alpha);
  if (p.clean) feedback::text(Rect{440, 282 - rise, 400, 44}, "SWISH", f.labelStyle, kSwish, alpha);
}

void draw(const ShotFeedback& f, const ShotFeedback::Popup& p, float t) {
  switch (p.kind) {
    case Kind::Basket:
    case Kind::FireBasket: drawBasket(f, p, t); break;
    case Kind::Miss: {
      // On a dark plate, so it reads over the crowd and the floor alike; a small shake as
      // it appears, and how the ball missed beneath it.
      const float shake = 6.f * (t < 0.25f ? (t < 0.125f ? 1.f : -1.f) : 0.f), alpha = feedback::fadeOut(t, 0.75f);
      if (alpha > 0.5f) eng::GUI::drawTexture(Rect{465, 296, 350, 116}, f.panel());
      feedback::text(Rect{440 + shake, 300, 400, 64}, "MISS", f.popupStyle, kMiss, alpha);
      feedback::text(Rect{440, 364, 400, 40}, p.why, f.labelStyle, kWhite, alpha);
      break;
    }
    case Kind::FireStart: {
      const float alpha = feedback::fadeOut(t, 0.75f);
      feedback::text(Rect{290, 210, 700, 110}, "FIRE BALL!", f.bigStyle, kFire, alpha);
      feedback::text(Rect{340, 318, 600, 44}, "its basket scores 5", f.labelStyle, kWhite, alpha);
      break;
    }
    case Kind::Count:
      feedback::text(Rect{565, 100, 150, 120}, std::to_string(p.number), f.bigStyle, kCount,
                     feedback::fadeOut(t, 0.5f));
      break;
  }
}

}  // namespace

void ShotFeedback::onGui() {
  if (MatchState::isGameOver || MatchState::isGamePaused) return;
  VirtualCanvas::begin(native_width, native_height);
  const float now = eng::Time::time();
  auto live = [&](const Popup& p) { return p.born >= 0.f && now >= p.born && feedback::age(p.born, lifetime(p.kind)) < 1.f; };
  // The fire-ball call takes the place of the basket that brought it.
  float fireSince = -1.f;
  for (const Popup& p : popups_)
    if (p.kind == Kind::FireStart && live(p) && shot::fireBallInPlay()) fireSince = std::max(fireSince, p.born);
  // Oldest first, so the newest lands on top.
  for (size_t k = 0; k < popups_.size(); ++k) {
    const Popup& p = popups_[(next_ + k) % popups_.size()];
    if (!live(p)) continue;
    if ((p.kind == Kind::Basket || p.kind == Kind::FireBasket) && p.born < fireSince) continue;
    if (p.kind == Kind::FireStart && !shot::fireBallInPlay()) continue;  // gone with its ball
    draw(*this, p, feedback::age(p.born, lifetime(p.kind)));
  }
}
