#pragma once
// Gives its object's collider a bounciness of its own at scene start.
#include "platform/core/component.h"

class HowBouncy : public eng::Component {
 public:
  float bounciness = 0.f;
  void start() override;
};

void registerHowBouncy();
