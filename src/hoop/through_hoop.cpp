/*
 * Scores balls that enter the hoop's trigger and picks the template for the next one. The ball's
 * name decides points and streak; it is then renamed, so a second pass earns nothing. Delayed
 * calls close the streak window and switch the particles off.
 */
#include "hoop/through_hoop.h"

#include "platform/audio/source.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/core/registry.h"
#include "shared/match_state.h"
#include "shared/shot_events.h"

// Before any scene start, so the first ball of every scene is an ordinary one.
void ThroughHoop::awake() { LaunchState::tempBasketBall = basketBall; }

void ThroughHoop::onTriggerEnter(eng::Collider& other) {
  eng::GameObject& ball = other.gameObject();
  // The copies carry their template's name; renaming marks a ball as used.
  bool scored = true;
  if (ball.name() == "Flameball(Clone)") {
    fireParticle->setEmission(true);
    hitCount = 0;
    MatchState::score += 5;
  } else if (ball.name() == "Basketball(Clone)") {
    foamParticle->setEmission(true);
    // The window runs from its first ordinary basket; later ones do not extend it.
    if (!running) StartTimer();
    hitCount += 1;
    MatchState::score += 1;
  } else {
    scored = false;
  }
  ball.setName("Dead Ball");
  eng::AudioSource& s = require<eng::AudioSource>();
  s.setVolume(1.f);
  s.playOneShot(net);
  s.playOneShot(clapping);
  invoke("removeGoalIndicator", 0.5f);
  // Five ordinary baskets in one window give 5 % 5 == 0, so flameBall is next. A fire basket
  // resets the count to 0, which keeps flameBall; an ordinary basket after that makes it 1 and
  // returns to basketBall.
  LaunchState::tempBasketBall = hitCount % 5 != 0 ? basketBall : flameBall;
  if (scored) shot::basket(ball);
}

void ThroughHoop::StartTimer() {
  running = true;
  invoke("EndTimer", float(endBonusTime));
}

// Leaves tempBasketBall alone, so a flameBall already chosen outlasts the window.
void ThroughHoop::EndTimer() {
  hitCount = 0;
  running = false;
}

void ThroughHoop::removeGoalIndicator() {
  foamParticle->setEmission(false);
  fireParticle->setEmission(false);
}

void registerThroughHoop() {
  eng::TypeBuilder<ThroughHoop>("ThroughHoop")
      .field("foamParticle", &ThroughHoop::foamParticle)
      .field("fireParticle", &ThroughHoop::fireParticle)
      .field("basketBall", &ThroughHoop::basketBall)
      .field("flameBall", &ThroughHoop::flameBall)
      .field("running", &ThroughHoop::running)
      .field("endBonusTime", &ThroughHoop::endBonusTime, eng::range::kSeconds)
      .field("net", &ThroughHoop::net)
      .field("clapping", &ThroughHoop::clapping)
      .op("StartTimer", &ThroughHoop::StartTimer)
      .op("EndTimer", &ThroughHoop::EndTimer)
      .op("removeGoalIndicator", &ThroughHoop::removeGoalIndicator)
      .classValue("hitCount", &ThroughHoop::hitCount);
}
