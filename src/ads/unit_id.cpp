#include "ads/unit_id.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace ads {

bool keepFirstCopy(eng::Component& c, bool& created) {
  eng::Engine& e = eng::Engine::current();
  if (created) {
    e.destroy(c.gameObject());
    return false;
  }
  e.keepOnLoad(c.gameObject());
  return true;
}

}  // namespace ads
