#include "hoop/how_bouncy.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/core/registry.h"

void HowBouncy::start() {
  require<eng::Collider>().setBounciness(bounciness);  // the collider gets its own copy of a shared material
}

void registerHowBouncy() { eng::TypeBuilder<HowBouncy>("HowBouncy").field("bounciness", &HowBouncy::bounciness, eng::range::kFactor); }
