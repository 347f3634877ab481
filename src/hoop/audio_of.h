#pragma once
// The audio source on a component's own object; a missing one is a missing reference.
#include "platform/audio/source.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"

inline eng::AudioSource& audioOf(const eng::Component& c) {
  auto* s = c.getComponent<eng::AudioSource>();
  if (!s) throw eng::MissingReferenceError("\"" + c.gameObject().name() + "\" has no AudioSource");
  return *s;
}
