#pragma once
// Which pairs of bodies have begun touching; used by the physics world only. A pair begins
// when one of its contact points touches (or the solver pushed off one about to) and lasts
// while its manifolds keep any point, so a ball resting or rolling on the floor stays one
// contact. Bodies carry their id in Bullet's user index.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "platform/physics/world.h"

namespace eng {

class ContactPairs {
 public:
  struct Begin {
    const btCollisionObject* a;  // the lower id
    const btCollisionObject* b;
    btVector3 point;  // the deepest point, midway between the two surfaces
  };

  ContactPairs();
  // After a step: the pairs that began in it. Reuses its storage, so steady steps allocate nothing.
  const std::vector<Begin>& update(btDispatcher& dispatcher);
  // Drops the pairs of a body that leaves the world.
  void forget(BodyId id);

 private:
  using Key = std::uint64_t;
  struct Touch {
    Key key;
    Begin begin;
    btScalar depth;
    bool touching;
  };
  std::vector<Touch> touches_;
  std::vector<Key> active_, next_;  // sorted keys of pairs that have begun
  std::vector<Begin> begun_;
};

}  // namespace eng
