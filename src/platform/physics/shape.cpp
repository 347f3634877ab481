/*
 * Turns a shape description and a scale into Bullet collision shapes. Sizes are scaled by
 * magnitude and clamped to kMinSize before a shape is made. A centred solid becomes the root
 * itself, while an offset solid or a ring hangs under a compound root. Compounds hold plain
 * pointers, so the children are owned by `parts` and must live as long as the root.
 */
#include "platform/physics/shape.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Bullet misbehaves on zero-sized shapes, and its default 4 cm margin would round off
// anything thinner than that (a floor slab, a backboard edge).
constexpr float kMinSize = 1e-3f;
constexpr float kMaxMargin = 0.04f;
constexpr float kPi = 3.14159265358979f;

float atLeast(float v) { return std::max(kMinSize, v); }
float largest(float a, float b) { return std::max(std::abs(a), std::abs(b)); }
float largest(Vec3 s) { return std::max(largest(s.x, s.y), std::abs(s.z)); }

template <class S>
std::unique_ptr<btCollisionShape> withMargin(std::unique_ptr<S> s, float smallestHalf) {
  // Thin shapes get less margin: a smallest half extent of 0.01 gives 0.005, while 0.5 stays at
  // 0.04.
  s->setMargin(std::min(kMaxMargin, 0.5f * smallestHalf));
  return s;
}

std::unique_ptr<btCollisionShape> convex(const ShapeDesc& d, Vec3 s) {
  switch (d.kind) {
    case ShapeKind::Box: {
      const btVector3 h(atLeast(d.halfExtents.x * std::abs(s.x)), atLeast(d.halfExtents.y * std::abs(s.y)),
                        atLeast(d.halfExtents.z * std::abs(s.z)));
      return withMargin(std::make_unique<btBoxShape>(h), h[h.minAxis()]);
    }
    case ShapeKind::Sphere:
      // Bullet uses a sphere's or capsule's radius as its margin, so neither goes through
      // withMargin.
      return std::make_unique<btSphereShape>(atLeast(d.radius * largest(s)));
    case ShapeKind::Capsule: {
      const float r = atLeast(d.radius * largest(s.x, s.z));
      // Bullet wants the length between the cap centres: height 2 and radius 0.5 give 1. A height
      // under two radii gives 0, a plain sphere.
      return std::make_unique<btCapsuleShape>(r, std::max(0.f, d.height * std::abs(s.y) - 2.f * r));
    }
    case ShapeKind::Cylinder: {
      const float r = atLeast(d.halfExtents.x * largest(s.x, s.z));
      const float hh = atLeast(d.halfExtents.y * std::abs(s.y));
      return withMargin(std::make_unique<btCylinderShape>(btVector3(r, hh, r)), std::min(r, hh));
    }
    case ShapeKind::Ring:
      break;
  }
  return nullptr;
}

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }

}  // namespace

BuiltShape buildShape(const ShapeDesc& d, Vec3 s) {
  BuiltShape out;
  // The offset keeps the scale's sign, so a negative scale mirrors it.
  const Vec3 center = d.center * s;
  if (d.kind == ShapeKind::Ring) {
    // Chords of the circle as capsules; their round ends close the joints.
    const float radius = atLeast(d.ringRadius * largest(s.x, s.z));
    const float tube = atLeast(d.tubeRadius * largest(s));
    const int n = std::max(3, d.segments);
    // Half the angle one chord spans. With 24 segments it is 7.5 degrees, so a radius of 0.25
    // gives chords about 0.065 long with midpoints about 0.248 out.
    const float half = kPi / float(n);
    auto ring = std::make_unique<btCompoundShape>(true, n);
    for (int i = 0; i < n; ++i) {
      const float a = (2.f * float(i) + 1.f) * half;
      auto part = std::make_unique<btCapsuleShapeX>(tube, 2.f * radius * std::sin(half));
      // Turns the capsule's x axis onto the ring's tangent at angle a.
      const btTransform at(btQuaternion(btVector3(0, 1, 0), -(a + 0.5f * kPi)),
                           bt(center) + radius * std::cos(half) * btVector3(std::cos(a), 0, std::sin(a)));
      ring->addChildShape(at, part.get());
      out.parts.push_back(std::move(part));
    }
    out.root = std::move(ring);
    return out;
  }
  auto shape = convex(d, s);
  if (center == Vec3(0)) {
    out.root = std::move(shape);
    return out;
  }
  auto offset = std::make_unique<btCompoundShape>(true, 1);
  offset->addChildShape(btTransform(btQuaternion::getIdentity(), bt(center)), shape.get());
  // Ownership moves only after the compound has taken the raw pointer; moving first would leave
  // `shape` null.
  out.parts.push_back(std::move(shape));
  out.root = std::move(offset);
  return out;
}

}  // namespace eng
