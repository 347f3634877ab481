#include "hoop/ball_drop_sound.h"

#include <string>

#include "platform/audio/source.h"
#include "platform/core/game_object.h"
#include "platform/core/debug_log.h"
#include "platform/core/registry.h"
#include "shared/scenes.h"

void BallDropSound::start() {
  isWhistled = false;
  lastScore = 0;
  missedBalls = 0;
  MatchState::ballsLeft = totalBalls;
}

void BallDropSound::update() {
  if (!MatchState::isGameOver || isWhistled) return;
  eng::AudioSource& s = require<eng::AudioSource>();
  // Landings leave their own volume on this source, so a soft last bounce would otherwise quieten
  // the whistle.
  s.setVolume(1.f);
  s.playOneShot(whistleSound);
  isWhistled = true;
}

void BallDropSound::onCollisionEnter(const eng::Collision& c) {
  startRoutine(landing(glm::length(c.relativeVelocity), c.otherObject ? shot::flightOf(*c.otherObject) : nullptr),
               "landing");
}

eng::Routine BallDropSound::landing(float impactSpeed, std::shared_ptr<const shot::Flight> ball) {
  // The volume stays at this level for whatever the source plays next.
  eng::AudioSource& s = require<eng::AudioSource>();
  s.setVolume(impactSpeed / 10.f);
  s.playOneShot(dropSound);
  eng::Debug::log(std::to_string(MatchState::score) + "==" + std::to_string(lastScore));
  if (!Scenes::isArcadeMode()) co_return;
  co_await eng::WaitForSeconds{0.3f};
  // Judged against the ball that landed, not against the score: a ball still bouncing
  // when the next one is thrown would otherwise be charged for that throw, baskets
  // included. A ball that scored is never charged, a thrown one at most once, and
  // nothing else on the floor ever. The flag and the recorded score are kept as before.
  if (shot::charge(ball)) {
    missedBalls += 1;
    MatchState::ballsLeft = totalBalls - missedBalls;
  }
  lastScore = MatchState::score;
  isNewBallShoot = false;
}

void registerBallDropSound() {
  eng::TypeBuilder<BallDropSound>("BallDropSound")
      .field("dropSound", &BallDropSound::dropSound)
      .field("whistleSound", &BallDropSound::whistleSound)
      .field("isWhistled", &BallDropSound::isWhistled)
      .field("lastScore", &BallDropSound::lastScore, eng::range::kCount)
      .field("missedBalls", &BallDropSound::missedBalls, eng::range::kCount)
      .field("totalBalls", &BallDropSound::totalBalls, eng::range::kCount)
      .classValue("isNewBallShoot", &BallDropSound::isNewBallShoot);
}
