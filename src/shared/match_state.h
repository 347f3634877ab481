#pragma once
// The shared match state: class-level values that exist once for the whole run and
// survive scene loads. Each set belongs to the component that inherits it (Score,
// NewBall, BallDropSound, ThroughHoop), so Score::score and MatchState::score are one
// value; other subsystems reach it here, without the owner's header.
#include <string>

#include "platform/core/object_template.h"

// Score's: the match rules and the HUD.
struct MatchState {
  static int score;
  static int ballsLeft;
  static int remainingTime;
  static bool isGameOver;
  static bool isGamePaused;
  static std::string PLAY_BEST_SCORE;
  static std::string ARCADE_BEST_SCORE;

  // Sends "showAdmobInter" through the AdsController component of the object
  // "AdsController". Without one, or when the controller or the ad service throws, the
  // request is reported as an error and the caller goes on.
  static void requestInterstitial();
  // The best-score key of the loaded scene: PlayMode's own, else the arcade one.
  static const std::string& bestScoreKey();
};

// NewBall's: the next ball and the power bar's two throw adjustments.
struct LaunchState {
  static eng::Template tempBasketBall;  // every new ball is copied from it
  static float speedFactor;             // power adjustment
  static float swipeFactore;            // sideways adjustment
};

// BallDropSound's: a launch is waiting to be judged by the floor.
struct LandingState {
  static bool isNewBallShoot;
};

// ThroughHoop's: ordinary baskets in the current streak.
struct StreakState {
  static int hitCount;
};
