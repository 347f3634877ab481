#pragma once
// Rides along with a thrown ball and tells the shot feedback what became of it: a basket
// (clean or off the rim, ordinary or fire), a miss when it lands without scoring, and
// every knock on the rim and the board with its speed. The rim, the floor and the hoop's
// trigger are known by the components they carry, taken by type name. Added to a ball when it leaves
// the shooter's hands; it reads the scoring rules' results and changes none of them.
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

class ShotFeedback;

class BallFlight : public eng::Component {
 public:
  eng::Ref<ShotFeedback> feedback;

  // Called once, right after the component was added to a ball that has just been thrown.
  void launched(eng::Ref<ShotFeedback> to);
  void onCollisionEnter(const eng::Collision& c) override;
  void onTriggerEnter(eng::Collider& other) override;

  bool touched() const { return touched_; }
  bool scored() const { return scored_; }

 private:
  std::string launchName_;  // "Basketball(Clone)" or "Flameball(Clone)" when it was thrown
  bool touched_ = false;    // hit anything since the throw
  bool scored_ = false;
  bool landed_ = false;
};

void registerBallFlight();
