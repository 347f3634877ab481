#pragma once
// The rigid-body world: one shape per body, stepped at a fixed rate, reporting the first
// touch of each pair of bodies and each entry into a trigger. It knows nothing of scene
// objects; Physics maps Rigidbody and Collider components onto it.
//
// Materials combine per contact by averaging: bounciness (a + b) / 2, friction (a + b) / 2.
// Contacts need a dynamic body: static and kinematic solids pass through each other, as both
// are placed by the game. A trigger reports dynamic and kinematic bodies that enter it (a
// kinematic trigger static ones too), never another trigger.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace eng {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Ring };

struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f};    // Box; Cylinder uses x as radius, y as half height (y axis)
  float radius = 0.5f;       // Sphere, Capsule (y axis)
  float height = 1.f;        // Capsule: total height including caps
  float ringRadius = 0.25f;  // Ring: a torus in the local xz plane made of `segments` capsules
  float tubeRadius = 0.01f;
  int segments = 24;
  Vec3 center{0};            // shape offset in the body's local frame
};

struct PhysicsMaterial {
  float bounciness = 0.f;
  float friction = 0.6f;
};

using BodyId = std::uint32_t;  // 0 is never a valid id; ids are not reused

struct BodyDesc {
  ShapeDesc shape;
  PhysicsMaterial material;
  float mass = 0.f;         // 0: static collider
  bool trigger = false;     // no contact response; reports trigger entries
  bool kinematic = false;   // moved by setPose, pushes others, not moved by forces
  bool useGravity = true;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};  // boxes scale per axis; radii take the largest axis they span
};

// a has the lower id. relativeVelocity: velocity of a minus velocity of b just before the step
// that made the contact. point: the deepest contact point, midway between the surfaces.
struct ContactEvent {
  BodyId a, b;
  Vec3 relativeVelocity;
  Vec3 point;
};

struct TriggerEvent {
  BodyId trigger, other;
};

// Calls with an id that is not (or no longer) in the world throw MissingReferenceError,
// except remove(), which ignores it.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(float fixedStep = 1.f / 120.f);  // a step <= 0 takes the default
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  BodyId add(const BodyDesc&);
  void remove(BodyId);

  // Teleports a body. A kinematic body instead travels there over the substeps of the next
  // step() that takes any, so that what it sweeps through is pushed at its real speed.
  void setPose(BodyId, Vec3 pos, Quat rot);
  Vec3 position(BodyId) const;
  Quat rotation(BodyId) const;

  void setVelocity(BodyId, Vec3);
  Vec3 velocity(BodyId) const;
  void setAngularVelocity(BodyId, Vec3);
  Vec3 angularVelocity(BodyId) const;

  // Wakes the body when gravity comes back (a resting zero-g body sleeps).
  void setUseGravity(BodyId, bool);
  // Switching to dynamic wakes it and keeps the pose; velocity is zero unless set after.
  // A body added with mass 0 becomes dynamic with mass 1.
  void setKinematic(BodyId, bool);
  void setMaterial(BodyId, PhysicsMaterial);
  PhysicsMaterial material(BodyId) const;
  // False once a body has come to rest and been put to sleep (static bodies never wake).
  bool awake(BodyId) const;

  // Advances by dt seconds of game time in fixed substeps; the remainder carries over to the
  // next call, dt <= 0 does nothing, and more than maxSubsteps() a call are dropped so a long
  // stall cannot snowball. Events of new pairs are appended below; the caller clears them.
  void step(float dt);
  std::vector<ContactEvent>& contactEvents();
  std::vector<TriggerEvent>& triggerEvents();
  int stepsTaken() const;  // total substeps so far
  // With every body gone: the world as a new one, with no substep carried over, the step
  // count and body ids from zero, and Bullet's broadphase and solver caches reset (their
  // history orders the pairs of the bodies that come next). Throws std::logic_error while
  // a body is still in it.
  void restart();
  float fixedStep() const;
  static constexpr int maxSubsteps() { return 24; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
