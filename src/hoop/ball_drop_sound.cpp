#include "hoop/ball_drop_sound.h"

#include <string>

#include "match/score.h"
#include "platform/audio/source.h"
#include "platform/core/game_object.h"
#include "platform/core/debug_log.h"
#include "platform/core/registry.h"
#include "shared/scenes.h"

bool BallDropSound::isNewBallShoot = false;

void BallDropSound::start() {
  isWhistled = false;
  lastScore = 0;
  missedBalls = 0;
  Score::ballsLeft = totalBalls;
}

void BallDropSound::update() {
  if (!Score::isGameOver || isWhistled) return;
  eng::AudioSource& s = require<eng::AudioSource>();
  s.setVolume(1.f);
  s.playOneShot(whistleSound);
  isWhistled = true;
}

void BallDropSound::onCollisionEnter(const eng::Collision& c) {
  startRoutine(landing(glm::length(c.relativeVelocity)), "landing");
}

eng::Routine BallDropSound::landing(float impactSpeed) {
  // The volume stays at this level for whatever the source plays next.
  eng::AudioSource& s = require<eng::AudioSource>();
  s.setVolume(impactSpeed / 10.f);
  s.playOneShot(dropSound);
  eng::Debug::log(std::to_string(Score::score) + "==" + std::to_string(lastScore));
  if (!Scenes::isArcadeMode()) co_return;
  co_await eng::WaitForSeconds{0.3f};
  // Only the first judgement after a launch can count a miss: each one clears the flag.
  if (Score::score == lastScore && isNewBallShoot) {
    isNewBallShoot = false;
    missedBalls += 1;
    Score::ballsLeft = totalBalls - missedBalls;
    lastScore = Score::score;
  } else {
    lastScore = Score::score;
    isNewBallShoot = false;
  }
}

void registerBallDropSound() {
  eng::TypeBuilder<BallDropSound>("BallDropSound")
      .field("dropSound", &BallDropSound::dropSound)
      .field("whistleSound", &BallDropSound::whistleSound)
      .field("isWhistled", &BallDropSound::isWhistled)
      .field("lastScore", &BallDropSound::lastScore)
      .field("missedBalls", &BallDropSound::missedBalls)
      .field("totalBalls", &BallDropSound::totalBalls)
      .classValue("isNewBallShoot", &BallDropSound::isNewBallShoot);
}
