#include "platform/core/transform.h"

#include <algorithm>
#include <atomic>

#include "platform/core/game_object.h"

namespace eng {

void Transform::setLocalPosition(Vec3 p) {
  localPos_ = p;
  localChanged();
}
void Transform::setLocalRotation(Quat r) {
  localRot_ = glm::normalize(r);
  localChanged();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  localChanged();
}

void Transform::localChanged() {
  localDirty_ = true;
  moved();
}

// A clean matrix or rotation was made from clean ones above it, so a transform with both
// dirty has only such descendants: the walk stops at the first that already is.
void Transform::moved() {
  if (worldDirty_ && rotationDirty_) return;
  worldDirty_ = rotationDirty_ = true;
  for (Transform* ch : children_) ch->moved();
}

void Transform::refreshRotation() const {
  rotation_ = parent_ ? parent_->rotation() * localRot_ : localRot_;
  rotationDirty_ = false;
}

namespace {
std::atomic<std::uint64_t> gWorldStamps{0};

// a * b for two matrices whose last row is (0, 0, 0, 1), as every pose's is: the product
// has the same numbers with a quarter fewer operations.
Mat4 affineProduct(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 3; ++c) r[c] = a[0] * b[c][0] + a[1] * b[c][1] + a[2] * b[c][2];
  r[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
  return r;
}
}  // namespace

void Transform::refreshWorld() const {
  if (localDirty_) {
    local_ = trs(localPos_, localRot_, localScale_);
    localDirty_ = false;
  }
  const Mat4 world = parent_ ? affineProduct(parent_->worldMatrix(), local_) : local_;
  // Set again to where it was (a pose played over itself): the same stamp, so nothing
  // that drew it needs to draw again.
  if (worldStamp_ == 0 || world != world_) worldStamp_ = ++gWorldStamps;
  world_ = world;
  worldDirty_ = false;
}

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPos_) : localPos_; }
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(Vec3 world) {
  localPos_ = parent_ ? parent_->inverseTransformPoint(world) : world;
  localChanged();

}

void Transform::setRotation(Quat world) {
  localRot_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
  localChanged();

}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(worldMatrix() * Vec4(local, 1)); }
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1));
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) { setRotation(lookRotation(target - position(), worldUp)); }

void Transform::setParent(Transform* p, bool stays) {
  if (p == parent_) return;
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = p;
  if (p) p->children_.push_back(this);
  hierarchyEdited();
  if (stays) {
    setPosition(wp);
    setRotation(wr);
    const Vec3 ps = p ? p->lossyScale() : Vec3(1);
    localScale_ = ws / ps;
  }

  localChanged();
  owner_->hierarchyChanged();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace eng
