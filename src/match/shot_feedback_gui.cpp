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

// One slot for the moment's news, below the ring's usual place on screen, clear of the
// HUD's corners, the streak meter and the arena's scoreboard (which hangs above the ring):
// the newest of a basket, a miss and the fire-ball call is shown there, on a dark plate
// that reads over the crowd and the floor alike, so no two ever print over each other.
constexpr float kSlotY = 468;

void plate(const ShotFeedback& f, Rect r, float alpha) {
  if (alpha > 0.35f) eng::GUI::drawTexture(r, f.panel());
}

void drawBasket(const ShotFeedback& f, const ShotFeedback::Popup& p, float t) {
  const float rise = 14.f * t * (2.f - t), alpha = feedback::fadeOut(t);
  const bool fire = p.kind == Kind::FireBasket;
  plate(f, Rect{490, kSlotY, 300, 116}, alpha);
  feedback::text(Rect{440, kSlotY + 4 - rise, 400, 72}, fire ? "+5" : "+1", f.popupStyle, fire ? kFire : kWhite, alpha);
  if (p.clean) feedback::text(Rect{440, kSlotY + 72, 400, 40}, "SWISH", f.labelStyle, kSwish, alpha);
}

void draw(const ShotFeedback& f, const ShotFeedback::Popup& p, float t) {
  switch (p.kind) {
    case Kind::Basket:
    case Kind::FireBasket: drawBasket(f, p, t); break;
    case Kind::Miss: {
      // A small shake as it appears, and how the ball missed beneath it.
      const float shake = 6.f * (t < 0.25f ? (t < 0.125f ? 1.f : -1.f) : 0.f), alpha = feedback::fadeOut(t, 0.75f);
      // Wide enough for the longest way to miss, "off the board, wide right".
      plate(f, Rect{390, kSlotY, 500, 116}, alpha);
      feedback::text(Rect{440 + shake, kSlotY + 4, 400, 64}, "MISS", f.popupStyle, kMiss, alpha);
      feedback::text(Rect{390, kSlotY + 68, 500, 40}, p.why, f.labelStyle, kWhite, alpha);
      break;
    }
    case Kind::FireStart: {
      const float alpha = feedback::fadeOut(t, 0.75f);
      plate(f, Rect{330, kSlotY, 620, 140}, alpha);
      feedback::text(Rect{290, kSlotY + 4, 700, 96}, "FIRE BALL!", f.bigStyle, kFire, alpha);
      feedback::text(Rect{340, kSlotY + 96, 600, 40}, "its basket scores 5", f.labelStyle, kWhite, alpha);
      break;
    }
    case Kind::Count:
      // Under the clock, where the time is read.
      feedback::text(Rect{1065, 122, 150, 110}, std::to_string(p.number), f.bigStyle, kCount, feedback::fadeOut(t, 0.5f));
      break;
  }
}

}  // namespace

void ShotFeedback::onGui() {
  if (MatchState::isGameOver || MatchState::isGamePaused) return;
  VirtualCanvas::begin(native_width, native_height);
  const float now = eng::Time::time();
  auto live = [&](const Popup& p) { return p.born >= 0.f && now >= p.born && feedback::age(p.born, lifetime(p.kind)) < 1.f; };
  // The slot shows the newest of its kinds; the call only while its fire ball is in play.
  const Popup* slot = nullptr;
  for (const Popup& p : popups_) {
    if (!live(p) || p.kind == Kind::Count) continue;
    if (p.kind == Kind::FireStart && !shot::fireBallInPlay()) continue;
    if (!slot || p.born >= slot->born) slot = &p;
  }
  if (slot) draw(*this, *slot, feedback::age(slot->born, lifetime(slot->kind)));
  for (const Popup& p : popups_)
    if (p.kind == Kind::Count && live(p)) draw(*this, p, feedback::age(p.born, lifetime(p.kind)));
}
