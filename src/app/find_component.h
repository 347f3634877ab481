#pragma once
#include "platform/engine/engine.h"
#include "platform/core/game_object.h"

namespace app {

// The first live, active component of type T in the running scene, or null.
template <class T>
T* findComponent(const eng::Engine& e) {
  for (const auto& o : e.objects())
    if (!o->destroyed() && o->activeInHierarchy())
      if (T* c = o->getComponent<T>()) return c;
  return nullptr;
}

}  // namespace app
