/*
 * Moves its object a fraction of the way towards a point behind or beside the target each frame,
 * then turns it to face the target, at once or by a fraction as well.
 */
#include "cameras/follow_ball.h"

#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/core/registry.h"

void FollowBall::update() {
  eng::Transform& t = target->transform();
  eng::Transform& self = transform();
  const eng::Vec3 wanted = t.transformPoint(eng::Vec3(0.f, height, distance));
  // With damping 10, a frame of 0.02 s covers 0.2 of the way; from 0.1 s on the clamp lands it
  // exactly on the point instead of beyond it.
  const float f = eng::clamp01(eng::Time::deltaTime() * damping);
  // mix gives exactly the current position at 0 and exactly the wanted one at 1.
  self.setPosition(glm::mix(self.position(), wanted, f));
  if (smoothRotation) {
    const float r = eng::clamp01(eng::Time::deltaTime() * rotationDamping);
    // Aims from the position just set, so the move has to come first.
    const eng::Quat aim = eng::lookRotation(t.position() - self.position(), t.up());
    if (r > 0.f) self.setRotation(glm::slerp(self.rotation(), aim, r));  // 0 leaves it untouched
  } else {
    self.lookAt(t.position(), t.up());
  }
}

void FollowBall::setTarget(eng::Transform& t) { target = t.gameObject().ref(); }

void registerFollowBall() {
  eng::TypeBuilder<FollowBall>("FollowBall")
      .field("target", &FollowBall::target)
      .field("distance", &FollowBall::distance, eng::range::kPlace)
      .field("height", &FollowBall::height, eng::range::kPlace)
      .field("damping", &FollowBall::damping, eng::range::kFactor)
      .field("smoothRotation", &FollowBall::smoothRotation)
      .field("rotationDamping", &FollowBall::rotationDamping, eng::range::kFactor);
}
