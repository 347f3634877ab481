#include "hoop/how_bouncy.h"

#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/core/registry.h"

void HowBouncy::start() {
  auto* c = getComponent<eng::Collider>();
  if (!c) throw eng::MissingReferenceError("\"" + gameObject().name() + "\" has no collider");
  c->setBounciness(bounciness);  // the collider gets its own copy of a shared material
}

void registerHowBouncy() { eng::TypeBuilder<HowBouncy>("HowBouncy").field("bounciness", &HowBouncy::bounciness); }
