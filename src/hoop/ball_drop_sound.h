#pragma once
// The court floor: a thud per contact, the whistle at the end, and in ArcadeMode the
// judgement of each landing against the ball that landed: a thrown ball that lands
// without having scored costs one ball, once.
#include "platform/core/component.h"
#include "platform/core/resources.h"
#include "platform/core/routine.h"
#include "shared/match_state.h"
#include "shared/shot_events.h"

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
  eng::Routine landing(float impactSpeed, std::shared_ptr<const shot::Flight> ball);
};

void registerBallDropSound();
