#include "match/ball_flight.h"

#include "match/shot_feedback.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/core/registry.h"

void BallFlight::launched(eng::Ref<ShotFeedback> to) {
  feedback = std::move(to);
  launchName_ = gameObject().name();
}

void BallFlight::onCollisionEnter(const eng::Collision& c) {
  if (!c.otherObject) return;
  const eng::GameObject& other = *c.otherObject;
  const float speed = glm::length(c.relativeVelocity);
  ShotFeedback* fb = feedback.tryGet();
  if (other.getComponent("HoopAnim")) {
    if (fb) fb->impact(ShotFeedback::Impact::Rim, speed);
  } else if (other.getComponent("BallDropSound")) {
    // The first landing of a ball that never went through the ring is a miss.
    if (!landed_ && !scored_ && fb) fb->missed();
    landed_ = true;
  } else if (other.name() == "Backboard") {
    if (fb) fb->impact(ShotFeedback::Impact::Board, speed);
  }
  touched_ = true;
}

void BallFlight::onTriggerEnter(eng::Collider& other) {
  if (scored_ || !other.gameObject().getComponent("ThroughHoop")) return;
  // The basket detector has just renamed a scoring ball (it is told first): a ball that
  // kept its name went in without scoring.
  if (gameObject().name() == launchName_) return;
  scored_ = true;
  const bool fire = launchName_ == "Flameball(Clone)";
  float speed = 0.f;
  if (auto* rb = getComponent<eng::Rigidbody>()) speed = glm::length(rb->velocity());
  if (ShotFeedback* fb = feedback.tryGet()) fb->basket(fire, !touched_ && !landed_, speed);
}

void registerBallFlight() { eng::TypeBuilder<BallFlight>("BallFlight"); }
