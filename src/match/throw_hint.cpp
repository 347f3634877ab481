/*
 * Shows the panel until a throw is seen. start() decides from the store whether to show at all,
 * update() polls the ShotFeedback for the scene's first throw and then writes the key and hides
 * the panel, and onGui() draws the text and a looping demonstration timed from start().
 */
#include "match/throw_hint.h"

#include <algorithm>
#include <cmath>

#include "match/feedback_text.h"
#include "match/shot_feedback.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/gui/gui.h"
#include "platform/prefs/prefs.h"
#include "platform/gui/fields.h"
#include "platform/core/registry.h"
#include "shared/match_state.h"
#include "shared/virtual_canvas.h"

const std::string ThrowHint::DONE_KEY = "ThrowHintDone";

namespace {

using eng::Rect;

constexpr Rect kPanel{390, 160, 500, 170};
constexpr Rect kTitle{390, 170, 500, 56};
// The demonstration: the finger drags up, holds while a little bar fills, then lifts.
constexpr float kCycle = 2.4f, kDrag = 0.35f, kHold = 1.5f;
constexpr Rect kDemo{420, 232, 60, 88};

}  // namespace

void ThrowHint::start() {
  native_width = 1280.f;
  native_height = 800.f;
  showing_ = eng::Prefs::getInt(DONE_KEY) == 0;
  since_ = eng::Time::unscaledTime();
  panel_ = eng::Resources::loadTexture("feedbackHintPanel");
  finger_ = eng::Resources::loadTexture("feedbackFinger");
  bar_ = eng::Resources::loadTexture("feedbackBar");
}

void ThrowHint::update() {
  if (!showing_) return;
  const ShotFeedback* f = feedback.tryGet();
  // With no ShotFeedback to ask, the hint simply stays up and nothing is stored.
  if (f && f->throwsThisScene() > 0) {
    eng::Prefs::setInt(DONE_KEY, 1);
    showing_ = false;
  }
}

void ThrowHint::onGui() {
  if (!showing_ || MatchState::isGameOver || MatchState::isGamePaused) return;
  VirtualCanvas::begin(native_width, native_height);
  eng::GUI::drawTexture(kPanel, panel_);
  feedback::text(kTitle, kLines[0], titleStyle, eng::Color{1.f, 0.85f, 0.35f, 1}, 1.f);
  const eng::Color ink{0.92f, 0.95f, 1.f, 1};
  for (size_t i = 1; i < kLines.size(); ++i)
    feedback::text(Rect{500, 202 + 30.f * float(i), 370, 30}, kLines[i], stepStyle, ink, 1.f);
  // Real time, so the finger keeps moving however the match's clock runs.
  const float t = std::fmod(eng::Time::unscaledTime() - since_, kCycle);
  // The drag runs 0 to 1 over the first 0.35 s and then stays at 1, taking the finger's top from y
  // 280 up to 232.
  const float drag = std::clamp(t / kDrag, 0.f, 1.f);
  // The fill starts when the drag ends: at t = 0.925 it is 0.575 / 1.15 = 0.5, a bar 44 high. Both
  // clamps hold the end values for the rest of the cycle.
  const float fill = std::clamp((t - kDrag) / (kHold - kDrag), 0.f, 1.f);
  if (t < kHold) {
    const float y = kDemo.y + kDemo.height - 40.f - drag * (kDemo.height - 40.f);
    eng::GUI::drawTexture(Rect{kDemo.x, y, 40, 40}, finger_);
  }
  // The top edge moves up as the height grows, so the bar fills from the bottom; it stays full
  // after the finger lifts at 1.5 s, until the cycle restarts at 2.4 s.
  if (t >= kDrag) eng::GUI::drawTexture(Rect{kDemo.x + 48, kDemo.y + kDemo.height * (1.f - fill), 8, kDemo.height * fill}, bar_);
}

void registerThrowHint() {
  eng::TypeBuilder<ThrowHint>("ThrowHint")
      .field("feedback", &ThrowHint::feedback)
      .field("titleStyle", &ThrowHint::titleStyle)
      .field("stepStyle", &ThrowHint::stepStyle);
}
