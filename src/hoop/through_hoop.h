#pragma once
// The basket detector on the hoop's trigger: points, celebration, and the streak that
// turns the next ball into a fire ball.
#include "platform/core/component.h"
#include "platform/core/object_template.h"
#include "platform/render/particles.h"
#include "platform/core/resources.h"
#include "shared/match_state.h"

class ThroughHoop : public eng::Component, public StreakState {
 public:
  eng::Ref<eng::ParticleSystem> foamParticle;
  eng::Ref<eng::ParticleSystem> fireParticle;
  eng::Template basketBall;
  eng::Template flameBall;
  bool running = false;
  int endBonusTime = 12;
  eng::AudioClip net;
  eng::AudioClip clapping;

  void awake() override;
  void onTriggerEnter(eng::Collider& other) override;
  void StartTimer();
  void EndTimer();
  void removeGoalIndicator();
};

void registerThroughHoop();
