#pragma once
// The launcher: reads the swipe and the Player1..Player5 buttons, makes the current
// shooter aim and throws its ball; also the roster of five shooters (who shoots next,
// readying the ball) and the turn indicator of the turn-taking scenes.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object_template.h"
#include "platform/core/routine.h"
#include "shared/match_state.h"

class NewBall : public eng::Component, public LaunchState {
 public:
  eng::ObjRef tempFollowBall;           // unused slot
  eng::ObjRef followBall;               // unused slot
  eng::ObjRef turnIndicator;
  std::vector<eng::ObjRef> launchPos;   // element k-1: where shooter k's ball appears
  std::vector<float> indicatorPos{0.f, 0.f, 0.f};
  eng::ObjRef ball1, ball2, ball3, ball4, ball5;
  bool canControl1 = true, canControl2 = true, canControl3 = true, canControl4 = true, canControl5 = true;
  float destroyTime = 4.5f;
  eng::ObjRef player1, player2, player3, player4, player5;
  eng::ObjRef b1Parent, b2Parent, b3Parent, b4Parent, b5Parent;  // ball holders (their transforms)
  float yVel = 0.f;
  float zVel = 0.f;
  eng::ObjRef gameCamera;     // unused slot
  int shootBall = 0;          // current shooter 1..5; anything else selects none
  float fingerStartTime = 0.f;
  eng::Vec2 fingerStartPos{0.f, 0.f};
  bool isBallShootedFirst = false;
  bool isPlayerAimed = false;
  bool isSwipe = false;
  float minSwipeDist = 50.f;
  float maxSwipeTime = 0.5f;
  eng::Rect leftRect;   // screen pixels, origin top-left
  eng::Rect rightRect;

  void start() override;
  void update() override;

  void ShootBall1() { shoot(1); }
  void ShootBall2() { shoot(2); }
  void ShootBall3() { shoot(3); }
  void ShootBall4() { shoot(4); }
  void ShootBall5() { shoot(5); }
  eng::Routine DestroyBall(eng::ObjRef ball);
  void UpdateTurnIfVsMode(float x);
  void UpdatePlayerPos();
  bool isArcadeOrPlayMode() const;
  bool isVsMode() const;

  // Launches shooter k's ball; false (and nothing changed) when its holder holds none.
  bool shoot(int k);
  // Whether shooter k's slot holds a ball still attached to its holder.
  bool ballReady(int k) const;
};

void registerNewBall();
