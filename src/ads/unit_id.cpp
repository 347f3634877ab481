/*
 * Keeps the first copy's object across scene loads and destroys later ones; the caller sets
 * created.
 */
#include "ads/unit_id.h"

#include "platform/core/game_object.h"
#include "platform/core/objects.h"

namespace ads {

bool keepFirstCopy(eng::Component& c, bool& created) {
  if (created) {
    eng::Objects::destroy(c.gameObject());
    return false;
  }
  eng::Objects::keepOnLoad(c.gameObject());
  return true;
}

}  // namespace ads
