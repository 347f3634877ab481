#pragma once
// Rigid bodies, colliders and their physics materials as scene components, and the glue
// that keeps them in step with the Bullet world: bodies under a parent follow it
// (kinematic) until they are detached; free bodies write their pose back.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/loop.h"
#include "platform/physics/world.h"

namespace eng {

class Loop;

class Rigidbody : public Component {
 public:
  float mass = 1.f;
  bool useGravity = true;
  bool isKinematic = false;

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  void setUseGravity(bool on);

 private:
  friend class Physics;
  friend class Collider;
  Collider* collider() const;
  Vec3 pendingVelocity_{0};
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  std::string material;  // a name from the scene's physics materials; empty: the default
  Vec3 center{0};

  // The material is shared by every collider that names it, until one of them changes
  // its bounciness: that collider then gets its own copy.
  float bounciness() const { return mat().bounciness; }
  void setBounciness(float b);
  bool sharesMaterialWith(const Collider& o) const { return mat_ && mat_ == o.mat_; }
  Rigidbody* attachedRigidbody() const;
  BodyId body() const { return body_; }

  void onEnable() override;
  void onDisable() override;
  virtual ShapeDesc shape() const = 0;

 protected:
  ShapeDesc baseShape(ShapeKind kind) const;

 private:
  friend class Physics;
  const PhysicsMaterial& mat() const;
  void resolveMaterial();
  std::shared_ptr<PhysicsMaterial> mat_;
  BodyId body_ = 0;
  bool kinematic_ = false;
  std::uint64_t stamp_ = 0;  // of the world matrix the body was last placed from
  mutable Rigidbody* rb_ = nullptr;
  mutable std::uint64_t rbVersion_ = 0;
  Vec3 lastPos_{0};
  Quat lastRot_{1, 0, 0, 0};
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1};
  ShapeDesc shape() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ShapeDesc shape() const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;
  ShapeDesc shape() const override;
};

class CylinderCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 1.f;
  ShapeDesc shape() const override;
};

// A hoop's rim: a ring in the local xz plane made of short capsules.
class RingCollider : public Collider {
 public:
  float radius = 0.25f;
  float tube = 0.01f;
  int segments = 24;
  ShapeDesc shape() const override;
};

class Physics final : public ObjectListener {
 public:
  explicit Physics(Loop& loop);
  ~Physics();
  PhysicsWorld& world() { return world_; }

  // Named materials of the loaded scene.
  void setMaterials(std::unordered_map<std::string, std::shared_ptr<PhysicsMaterial>> m) { materials_ = std::move(m); }
  std::shared_ptr<PhysicsMaterial> material(const std::string& name);

  void add(Collider& c);
  void remove(Collider& c);
  // Attaching to or detaching from a parent switches a body between following and flying.
  void hierarchyChanged(GameObject& o) override;
  void step(float dt);

 private:
  void createBody(Collider& c);
  bool shouldBeKinematic(const Collider& c) const;
  void sync();
  void dispatch();
  template <class Hook>
  void tellBothSides(BodyId first, BodyId second, const char* hookName, Hook&& hook);
  Collider* colliderOf(BodyId id) const;

  Loop& loop_;
  PhysicsWorld world_;
  std::vector<Collider*> colliders_;
  std::unordered_map<BodyId, Collider*> byBody_;
  std::unordered_map<std::string, std::shared_ptr<PhysicsMaterial>> materials_;
};

void registerPhysicsComponents();

}  // namespace eng
