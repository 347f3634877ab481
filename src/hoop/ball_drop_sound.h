#pragma once
// The court floor: a thud per contact, the whistle at the end, and in ArcadeMode the
// judgement of each landing that costs a ball for a miss.
#include "platform/core/component.h"
#include "platform/render/resources.h"
#include "platform/core/routine.h"
#include "shared/match_state.h"

class BallDropSound : public eng::Component, public LandingState {
 public:
  eng::AudioClip dropSound;
  eng::AudioClip whistleSound;
  bool isWhistled = false;
  int lastScore = 0;
  int missedBalls = 0;
  int totalBalls = 5;

  void start() override;
  void update() override;
  void onCollisionEnter(const eng::Collision& c) override;

 private:
  eng::Routine landing(float impactSpeed);
};

void registerBallDropSound();
