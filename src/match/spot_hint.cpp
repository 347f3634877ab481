/*
 * Turns shot events into a timed hint. landed() counts the misses of each spot and marks it due,
 * readied() spends that mark when the spot comes up and fixes the text, and onGui() draws for as
 * long as text() returns something. basket() clears the spot's count and stores its bit, after
 * which landed() stops counting there.
 */
#include "match/spot_hint.h"

#include "match/feedback_text.h"
#include "platform/core/game_time.h"
#include "platform/core/registry.h"
#include "platform/gui/fields.h"
#include "platform/gui/gui.h"
#include "platform/prefs/prefs.h"
#include "shared/court_plan.h"
#include "shared/match_state.h"
#include "shared/virtual_canvas.h"

const std::string SpotHint::SCORED_KEY = "SpotsScored";

namespace {

using eng::Rect;

// At the foot of the screen, between the HUD's two corner buttons and clear of the pop-ups
// over the ring and of the power bar.
constexpr Rect kPanel{330, 690, 620, 96};
constexpr Rect kTitle{330, 696, 620, 36};
constexpr Rect kLine{330, 734, 620, 40};

// Spots count from 1 and index the six-entry arrays directly, so entry 0 stays unused and the plan
// may hold at most five scoring shots.
bool knownSpot(int k) { return k >= 1 && k <= int(plan::kScoringShots.size()); }

}  // namespace

void SpotHint::start() {
  native_width = 1280.f;
  native_height = 800.f;
  missesInARow_.fill(0);
  due_.fill(false);
  showing_ = 0;
  text_.clear();
  panel_ = eng::Resources::loadTexture("feedbackHintPanel");
}

// Bit k stands for spot k: a stored 10 (binary 1010) means spots 1 and 3 have scored.
bool SpotHint::scoredFrom(int spot) const { return (eng::Prefs::getInt(SCORED_KEY) >> spot) & 1; }

void SpotHint::readied(const shot::Ready& e) {
  if (!knownSpot(e.shooter) || !due_[size_t(e.shooter)]) return;
  due_[size_t(e.shooter)] = false;
  missesInARow_[size_t(e.shooter)] = 0;
  showing_ = e.shooter;
  since_ = eng::Time::time();
  text_ = plan::hintFor(plan::scoringShot(e.shooter));
}

void SpotHint::basket(const shot::Basket& e) {
  const int k = e.flight.shooter;
  if (!knownSpot(k)) return;
  missesInARow_[size_t(k)] = 0;
  due_[size_t(k)] = false;
  if (!scoredFrom(k)) eng::Prefs::addBits(SCORED_KEY, 1 << k);
}

void SpotHint::landed(const shot::Landing& e) {
  const int k = e.flight.shooter;
  if (!e.first || e.flight.scored || !knownSpot(k) || scoredFrom(k)) return;
  // The first miss gives 1 and the second gives 2, which sets the mark; readied() resets both, so
  // another hint takes two more misses.
  if (++missesInARow_[size_t(k)] >= 2) due_[size_t(k)] = true;
}

const std::string& SpotHint::text() const {
  // A static empty string, because the function returns a reference that must outlive the call.
  static const std::string none;
  if (!showing_ || eng::Time::time() - since_ >= kShowFor) return none;
  return text_;
}

void SpotHint::onGui() {
  if (MatchState::isGameOver || MatchState::isGamePaused || text().empty()) return;
  VirtualCanvas::begin(native_width, native_height);
  eng::GUI::drawTexture(kPanel, panel_);
  feedback::text(kTitle, "from this spot", titleStyle, eng::Color{1.f, 0.85f, 0.35f, 1}, 1.f);
  feedback::text(kLine, text_, stepStyle, eng::Color{0.92f, 0.95f, 1.f, 1}, 1.f);
}

void registerSpotHint() {
  eng::TypeBuilder<SpotHint>("SpotHint").field("titleStyle", &SpotHint::titleStyle).field("stepStyle", &SpotHint::stepStyle);
}
