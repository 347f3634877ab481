#include "shared/match_state.h"

#include "platform/core/debug_log.h"
#include "platform/core/game_object.h"
#include "shared/scenes.h"

int MatchState::score = 0;
int MatchState::ballsLeft = 0;
int MatchState::remainingTime = 0;
bool MatchState::isGameOver = false;
bool MatchState::isGamePaused = false;
std::string MatchState::PLAY_BEST_SCORE = "PlayBestScore";
std::string MatchState::ARCADE_BEST_SCORE = "ArcadeBestScore";

eng::Template LaunchState::tempBasketBall;
float LaunchState::speedFactor = 0.f;
float LaunchState::swipeFactore = 0.f;

bool LandingState::isNewBallShoot = false;

int StreakState::hitCount = 0;

void MatchState::requestInterstitial() {
  eng::ObjRef ads = eng::GameObject::find("AdsController");
  eng::Component* c = ads ? ads->getComponent("AdsController") : nullptr;
  if (!c) {
    // Ads are a bonus: without the controller the pause, the help window and the end of
    // the match still happen; the missing controller is logged each time it is asked for.
    eng::Debug::reportError("no object \"AdsController\" with an AdsController component to show an interstitial");
    return;
  }
  // Nor may a failing controller or ad service stop what asked for the ad.
  try {
    c->sendMessage("showAdmobInter");
  } catch (const std::exception& e) {
    eng::Debug::reportError(std::string("showAdmobInter: ") + e.what());
  }
}

const std::string& MatchState::bestScoreKey() {
  return Scenes::isPlayMode() ? PLAY_BEST_SCORE : ARCADE_BEST_SCORE;
}
