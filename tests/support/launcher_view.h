#pragma once
// The launcher's five shooter slots as a table, for tests that pick shooter k.
#include <array>

#include "platform/core/game_object.h"
#include "shooting/new_ball.h"

namespace court {

struct SlotView {
  eng::ObjRef NewBall::*player;
  eng::ObjRef NewBall::*ball;
  eng::ObjRef NewBall::*holder;
  bool NewBall::*canControl;
};

inline const std::array<SlotView, 5>& slots() {
  static const std::array<SlotView, 5> s{{
      {&NewBall::player1, &NewBall::ball1, &NewBall::b1Parent, &NewBall::canControl1},
      {&NewBall::player2, &NewBall::ball2, &NewBall::b2Parent, &NewBall::canControl2},
      {&NewBall::player3, &NewBall::ball3, &NewBall::b3Parent, &NewBall::canControl3},
      {&NewBall::player4, &NewBall::ball4, &NewBall::b4Parent, &NewBall::canControl4},
      {&NewBall::player5, &NewBall::ball5, &NewBall::b5Parent, &NewBall::canControl5},
  }};
  return s;
}

inline eng::ObjRef& ballOf(NewBall& n, int k) { return n.*slots()[size_t(k - 1)].ball; }
inline eng::ObjRef& playerOf(NewBall& n, int k) { return n.*slots()[size_t(k - 1)].player; }
inline bool& controlOf(NewBall& n, int k) { return n.*slots()[size_t(k - 1)].canControl; }

// Draws shooters, at least once, until shooter k comes up (each draw readies a ball for
// the one drawn).
inline bool drawShooter(NewBall& n, int k) {
  for (int i = 0; i < 200; ++i) {
    n.UpdatePlayerPos();
    if (n.shootBall == k) return true;
  }
  return false;
}

}  // namespace court
