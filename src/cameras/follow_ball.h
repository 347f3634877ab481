#pragma once
// A camera that eases towards a point in its target's frame and turns to face it.
#include "platform/core/component.h"

class FollowBall : public eng::Component {
 public:
  eng::ObjRef target;  // followed through its transform
  float distance = 5.f;
  float height = 3.f;
  float damping = 10.f;
  bool smoothRotation = true;
  float rotationDamping = 0.f;

  void update() override;
  void setTarget(eng::Transform& t);
};

void registerFollowBall();
