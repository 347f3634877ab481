#include "match/shot_feedback.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/haptics/haptics.h"
#include "platform/prefs/prefs.h"
#include "platform/physics/physics.h"
#include "platform/gui/fields.h"
#include "platform/core/registry.h"
#include "shared/match_state.h"
#include "shared/scenes.h"
#include "platform/core/transform.h"

namespace {

// A short vibration, where the device has one; the sound switch turns it off too.
void buzz(float strength, float seconds) {
  if (eng::Prefs::getString("Sound") != "OFF") eng::Haptics::pulse(strength, seconds);
}

void playAt(const eng::Ref<eng::AudioSource>& src, const eng::AudioClip& clip, float volume) {
  eng::AudioSource* s = src.tryGet();
  if (!s || !clip.valid()) return;
  s->setVolume(volume);
  s->playOneShot(clip);
}

}  // namespace

float ShotFeedback::lifetime(Kind k) {
  switch (k) {
    case Kind::Basket:
    case Kind::FireBasket: return 1.3f;
    case Kind::Miss: return 1.6f;  // long enough to read how
    case Kind::FireStart: return 2.2f;
    case Kind::Count: return 0.9f;
  }
  return 1.f;
}

void ShotFeedback::start() {
  native_width = 1280.f;
  native_height = 800.f;
  throws_ = 0;
  fire_ = shot::fireBallInPlay();
  lastCount_ = -1;
  lastMiss_.clear();
  missCues_ = 0;
  panel_ = eng::Resources::loadTexture("feedbackHintPanel");
  for (Popup& p : popups_) p.born = -1.f;
}

void ShotFeedback::update() {
  if (MatchState::isGameOver) return;
  watchFireBall();
  watchClock();
}

void ShotFeedback::launched(const shot::Launch&) {
  if (MatchState::isGameOver) return;
  ++throws_;
  playAt(cues, throwSound, 0.8f);
  buzz(0.4f, 0.03f);
}

// The call comes when the first fire ball of a run is in a shooter's hands, not when the
// fifth basket makes the next ball one: the ball in hand then may still be an ordinary
// one, whose basket ends the fire before it began. It shows while a fire ball is in play;
// the run ends when the next ball is an ordinary one again and none is in play.
void ShotFeedback::watchFireBall() {
  const bool fire = shot::fireBallInPlay();
  if (fire && !fire_) {
    show({.kind = Kind::FireStart});
    playAt(cues, fireSound, 1.f);
  }
  if (fire) fire_ = true;
  else if (shot::kindOf(LaunchState::tempBasketBall) == shot::BallKind::Ordinary) fire_ = false;
}

void ShotFeedback::watchClock() {
  if (!Scenes::isPlayMode()) return;
  const int left = MatchState::remainingTime;
  if (left != lastCount_ && left >= 1 && left <= 5) {
    show({.kind = Kind::Count, .number = left});
    playAt(cues, tickSound, left == 1 ? 1.f : 0.75f);
  }
  lastCount_ = left;
}

void ShotFeedback::basket(const shot::Basket& e) {
  const bool fire = e.flight.kind == shot::BallKind::Fire, clean = !e.flight.touched;
  const float speed = e.speed;
  show({.kind = fire ? Kind::FireBasket : Kind::Basket, .clean = clean});
  buzz(fire ? 1.f : 0.7f, fire ? 0.15f : 0.08f);
  // A clean drop snaps the net; one that rattled in only brushes it.
  playAt(netSource, swishSound, std::clamp(0.35f + speed / 10.f, 0.f, 1.f) * (clean ? 1.f : 0.6f));
}

// The first landing of a ball that never went through the ring is a miss. In Practice the
// cue waits for the floor's judgement, so that it shows for each ball the miss costs and
// at the moment the count of balls goes down.
void ShotFeedback::landed(const shot::Landing& e) {
  if (!e.first || e.flight.scored || Scenes::isArcadeMode()) return;
  showMiss(e.flight);
}

void ShotFeedback::charged(const shot::Flight& f) { showMiss(f); }

std::string ShotFeedback::missText(const shot::Flight& f) {
  const shot::Miss m = shot::howMissed(f);
  const char* way = m.way == shot::Way::Short  ? "short"
                    : m.way == shot::Way::Long ? "long"
                    : m.way == shot::Way::Left ? "wide left"
                                               : "wide right";
  return std::string(m.rim ? "off the rim, " : m.board ? "off the board, " : "") + way;
}

void ShotFeedback::showMiss(const shot::Flight& f) {
  lastMiss_ = missText(f);
  ++missCues_;
  show({.kind = Kind::Miss, .why = lastMiss_});
  playAt(cues, missSound, 0.7f);
}

void ShotFeedback::touched(const shot::Touch& e) {
  if (e.surface != shot::Surface::Rim && e.surface != shot::Surface::Board) return;
  if (e.speed < 0.3f) return;  // a ball settling on the rim
  const float level = std::clamp(e.speed / 12.f, 0.f, 1.f);
  playAt(impacts, e.surface == shot::Surface::Rim ? clankSound : boardSound, level);
  if (e.surface == shot::Surface::Rim) buzz(0.3f + 0.5f * level, 0.04f);
}

void ShotFeedback::show(Popup p, float delay) {
  // The countdown replaces its own previous number; everything else queues up.
  if (p.kind == Kind::Count)
    for (Popup& q : popups_)
      if (q.kind == Kind::Count) q.born = -1.f;
  p.born = eng::Time::time() + delay;
  popups_[next_] = p;
  next_ = (next_ + 1) % popups_.size();
}

void registerShotFeedback() {
  eng::TypeBuilder<ShotFeedback>("ShotFeedback")
      .field("cues", &ShotFeedback::cues)
      .field("impacts", &ShotFeedback::impacts)
      .field("netSource", &ShotFeedback::netSource)
      .field("throwSound", &ShotFeedback::throwSound)
      .field("missSound", &ShotFeedback::missSound)
      .field("tickSound", &ShotFeedback::tickSound)
      .field("fireSound", &ShotFeedback::fireSound)
      .field("clankSound", &ShotFeedback::clankSound)
      .field("boardSound", &ShotFeedback::boardSound)
      .field("swishSound", &ShotFeedback::swishSound)
      .field("popupStyle", &ShotFeedback::popupStyle)
      .field("labelStyle", &ShotFeedback::labelStyle)
      .field("bigStyle", &ShotFeedback::bigStyle);
}
