#pragma once
// The rim: a rim sound at full volume for every contact.
#include "platform/core/component.h"
#include "platform/core/resources.h"

class HoopAnim : public eng::Component {
 public:
  bool goOtherDirection = false;  // kept for the scene data; nothing reads it
  float speed = 2.f;              // kept for the scene data; nothing reads it
  eng::AudioClip rim;

  void start() override {}
  void update() override {}
  void onCollisionEnter(const eng::Collision& c) override;
};

void registerHoopAnim();
