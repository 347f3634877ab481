#pragma once
// The audio source on a component's own object; a missing one is a missing reference.
#include "platform/audio_source.h"
#include "platform/errors.h"
#include "platform/game_object.h"

inline eng::AudioSource& audioOf(const eng::Component& c) {
  auto* s = c.getComponent<eng::AudioSource>();
  if (!s) throw eng::MissingReferenceError("\"" + c.gameObject().name() + "\" has no AudioSource");
  return *s;
}
