/*
 * Turns Bullet's contact manifolds into one-time begin events. update() makes a record for each
 * manifold that has points, sorts and merges them by pair key, then walks them beside active_, the
 * sorted keys kept from the last call. The returned list is reused, so read it before the next
 * update().
 */
#include "platform/physics/pairs.h"

#include <algorithm>

namespace eng {

namespace {

BodyId idOf(const btCollisionObject* o) { return BodyId(o->getUserIndex()); }

}  // namespace

ContactPairs::ContactPairs() {
  touches_.reserve(64);
  active_.reserve(64);
  next_.reserve(64);
  begun_.reserve(16);
}

const std::vector<ContactPairs::Begin>& ContactPairs::update(btDispatcher& dispatcher) {
  touches_.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (idOf(a) > idOf(b)) std::swap(a, b);
    // The lower id fills the high half: bodies 3 and 7 give 3 << 32 | 7 whichever Bullet lists
    // first.
    Touch t{Key(idOf(a)) << 32 | idOf(b), {a, b, btVector3(0, 0, 0)}, BT_LARGE_FLOAT, false};
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      t.touching = t.touching || p.getDistance() <= 0.f || p.getAppliedImpulse() > 0.f;
      if (p.getDistance() < t.depth) {
        t.depth = p.getDistance();
        t.begin.point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
      }
    }
    touches_.push_back(t);
  }
  // A compound shape has a manifold per part: merge them into one pair.
  std::sort(touches_.begin(), touches_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
  next_.clear();
  begun_.clear();
  size_t j = 0;
  for (size_t i = 0; i < touches_.size();) {
    Touch t = touches_[i];
    for (++i; i < touches_.size() && touches_[i].key == t.key; ++i) {
      t.touching = t.touching || touches_[i].touching;
      if (touches_[i].depth < t.depth) {
        t.depth = touches_[i].depth;
        t.begin.point = touches_[i].begin.point;
      }
    }
    while (j < active_.size() && active_[j] < t.key) ++j;
    // True for a pair begun in an earlier step: it stays while it has points, touching or not, and
    // isn't reported again.
    const bool began = j < active_.size() && active_[j] == t.key;
    if (began || t.touching) next_.push_back(t.key);
    if (!began && t.touching) begun_.push_back(t.begin);
  }
  active_.swap(next_);
  return begun_;
}

void ContactPairs::forget(BodyId id) {
  // erase_if keeps the order, which the walk in update() relies on.
  std::erase_if(active_, [id](Key k) { return BodyId(k >> 32) == id || BodyId(k) == id; });
}

}  // namespace eng
