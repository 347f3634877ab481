#pragma once
// Keeps its object's world rotation at zero, e.g. a marker riding on a spinning ball.
#include "platform/core/component.h"

class BallCenter : public eng::Component {
 public:
  void start() override {}
  void update() override;
};

void registerBallCenter();
