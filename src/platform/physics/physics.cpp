/*
 * Ties scene components to bodies in the Bullet world. An enabled collider is only listed at
 * first; its body is made in the next sync, and body id 0 means it has none yet. Each step sends
 * scene poses to the world, advances it, copies free bodies' poses back into their transforms, and
 * then tells the components on both sides about new contacts and trigger entries. Velocity and
 * material changes made before a body exists are kept on the component and handed over when it is
 * created.
 */
#include "platform/physics/physics.h"

#include <algorithm>

#include "platform/core/loop.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace eng {

namespace {
const PhysicsMaterial kDefaultMaterial{};
}

// ---- Rigidbody ----

Collider* Rigidbody::collider() const { return gameObject().getComponent<Collider>(); }

// Without a body this returns the last velocity set, which is what the body will start with if it
// is free.
Vec3 Rigidbody::velocity() const {
  Collider* c = collider();
  if (!c || !c->body()) return pendingVelocity_;
  return gameObject().loop().facility<Physics>().world().velocity(c->body());
}

void Rigidbody::setVelocity(Vec3 v) {
  // Kept even when a body exists: a change of kind zeroes the body's velocity, and
  // hierarchyChanged restores this value on release. The simulation never updates it.
  pendingVelocity_ = v;
  Collider* c = collider();
  if (c && c->body()) gameObject().loop().facility<Physics>().world().setVelocity(c->body(), v);
}

void Rigidbody::setUseGravity(bool on) {
  // createBody reads this field; once a body exists, only this setter carries a change to the
  // world.
  useGravity = on;
  Collider* c = collider();
  if (c && c->body()) gameObject().loop().facility<Physics>().world().setUseGravity(c->body(), on);
}

// ---- Collider ----

// Asked for every collider each step: the answer is kept until components come or go.
Rigidbody* Collider::attachedRigidbody() const {
  const std::uint64_t v = GameObject::componentsVersion();
  // A null result is cached too, so a collider with no Rigidbody does not search again each step.
  if (rbVersion_ != v) {
    rb_ = gameObject().getComponent<Rigidbody>();
    rbVersion_ = v;
  }
  return rb_;
}

const PhysicsMaterial& Collider::mat() const { return mat_ ? *mat_ : kDefaultMaterial; }

void Collider::resolveMaterial() {
  // Resolved once: changing the name afterwards does not replace the material already held.
  if (!mat_) mat_ = gameObject().loop().facility<Physics>().material(material);
}

void Collider::setBounciness(float b) {
  resolveMaterial();
  // The scene's material table holds a reference too, so a named material is copied even when one
  // collider uses it. An unnamed one is unshared and changes in place.
  if (mat_.use_count() > 1) mat_ = std::make_shared<PhysicsMaterial>(*mat_);
  mat_->bounciness = b;
  if (body_) gameObject().loop().facility<Physics>().world().setMaterial(body_, *mat_);
}

void Collider::onEnable() { gameObject().loop().facility<Physics>().add(*this); }
void Collider::onDisable() { gameObject().loop().facility<Physics>().remove(*this); }

ShapeDesc Collider::baseShape(ShapeKind kind) const {
  ShapeDesc s;
  s.kind = kind;
  s.center = center;
  return s;
}

ShapeDesc BoxCollider::shape() const {
  ShapeDesc s = baseShape(ShapeKind::Box);
  // The shape wants half sizes: a size of 1 gives 0.5 on that axis.
  s.halfExtents = size * 0.5f;
  return s;
}

ShapeDesc SphereCollider::shape() const {
  ShapeDesc s = baseShape(ShapeKind::Sphere);
  s.radius = radius;
  return s;
}

ShapeDesc CapsuleCollider::shape() const {
  ShapeDesc s = baseShape(ShapeKind::Capsule);
  s.radius = radius;
  s.height = height;
  return s;
}

ShapeDesc CylinderCollider::shape() const {
  ShapeDesc s = baseShape(ShapeKind::Cylinder);
  // The axis is local y: radius 0.5 and height 2 give half extents (0.5, 1, 0.5).
  s.halfExtents = Vec3(radius, height * 0.5f, radius);
  return s;
}

ShapeDesc RingCollider::shape() const {
  ShapeDesc s = baseShape(ShapeKind::Ring);
  s.ringRadius = radius;
  s.tubeRadius = tube;
  s.segments = segments;
  return s;
}

// ---- Physics ----

Physics::Physics(Loop& loop) : loop_(loop) {
  colliders_.reserve(256);
  byBody_.reserve(256);
  loop_.subscribe(*this);
}

Physics::~Physics() { loop_.unsubscribe(*this); }

std::shared_ptr<PhysicsMaterial> Physics::material(const std::string& name) {
  // A fresh object for each caller, so unnamed materials are never shared.
  if (name.empty()) return std::make_shared<PhysicsMaterial>();
  auto it = materials_.find(name);
  if (it != materials_.end()) return it->second;
  // A template copied into a scene that lacks its material: play on with the default.
  loop_.log("No physics material '" + name + "' in this scene: using the default");
  // Stored under the missing name, so later lookups find it without logging again and share one
  // object.
  return materials_[name] = std::make_shared<PhysicsMaterial>();
}

void Physics::add(Collider& c) {
  if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end()) colliders_.push_back(&c);
}

void Physics::remove(Collider& c) {
  std::erase(colliders_, &c);
  if (c.body_) {
    // Events still queued for this id then find no collider and are dropped.
    byBody_.erase(c.body_);
    world_.remove(c.body_);
    c.body_ = 0;
  }
}

// Read only at creation and on hierarchy changes, so setting isKinematic alone does not switch an
// existing body.
bool Physics::shouldBeKinematic(const Collider& c) const {
  const Rigidbody* rb = c.attachedRigidbody();
  return rb && (rb->isKinematic || c.transform().parent() != nullptr);
}

void Physics::createBody(Collider& c) {
  c.resolveMaterial();
  BodyDesc d;
  d.shape = c.shape();
  d.material = c.mat();
  d.trigger = c.isTrigger;
  const Transform& t = c.transform();
  d.position = t.position();
  d.rotation = t.rotation();
  d.scale = t.lossyScale();
  if (Rigidbody* rb = c.attachedRigidbody()) {
    // The world treats zero mass as static, so a Rigidbody without a positive mass gets 1.
    d.mass = rb->mass > 0 ? rb->mass : 1.f;
    d.useGravity = rb->useGravity;
    d.kinematic = shouldBeKinematic(c);
  }
  c.kinematic_ = d.kinematic;
  c.body_ = world_.add(d);
  c.lastPos_ = d.position;
  c.lastRot_ = d.rotation;
  c.stamp_ = t.worldStamp();
  byBody_[c.body_] = &c;
  if (Rigidbody* rb = c.attachedRigidbody(); rb && !d.kinematic) world_.setVelocity(c.body_, rb->pendingVelocity_);
}

void Physics::hierarchyChanged(GameObject& o) {
  Collider* c = o.getComponent<Collider>();
  if (!c || !c->body_ || !c->attachedRigidbody()) return;
  const bool k = shouldBeKinematic(*c);
  if (k == c->kinematic_) return;
  c->kinematic_ = k;
  // Pose first: for a following body this only sets a target, and setKinematic then puts it there
  // at once, so flight starts from the scene's current pose.
  world_.setPose(c->body_, o.transform().position(), o.transform().rotation());
  world_.setKinematic(c->body_, k);
  // Must follow setKinematic, which clears the velocity.
  if (!k) world_.setVelocity(c->body_, c->attachedRigidbody()->pendingVelocity_);
}

void Physics::sync() {
  for (Collider* c : colliders_) {
    if (!c->body_) {
      createBody(*c);
      continue;
    }
    // Static and following bodies take their pose from the scene, when it moved.
    const Transform& t = c->transform();
    const std::uint64_t stamp = t.worldStamp();
    if (stamp == c->stamp_) continue;
    c->stamp_ = stamp;
    // Moving a free body's transform does not move its body; the next step with positive dt
    // overwrites the transform.
    if (c->kinematic_ || !c->attachedRigidbody()) {
      const Vec3 p = t.position();
      const Quat r = t.rotation();
      if (p != c->lastPos_ || r != c->lastRot_) {
        world_.setPose(c->body_, p, r);
        c->lastPos_ = p;
        c->lastRot_ = r;
      }
    }
  }
}

void Physics::step(float dt) {
  // Runs even when dt is 0, so new colliders get bodies and moved ones send their poses.
  sync();
  if (dt <= 0) return;
  world_.step(dt);
  for (Collider* c : colliders_) {
    if (!c->body_ || c->kinematic_ || !c->attachedRigidbody()) continue;
    Transform& t = c->transform();
    t.setPosition(world_.position(c->body_));
    t.setRotation(world_.rotation(c->body_));
    // Read back from the transform, so sync later compares against what the scene itself reports.
    c->lastPos_ = t.position();
    c->lastRot_ = t.rotation();
  }
  // Comes after the loops over colliders_, because hooks may enable or disable colliders and so
  // change that list.
  dispatch();
}

Collider* Physics::colliderOf(BodyId id) const {
  auto it = byBody_.find(id);
  return it == byBody_.end() ? nullptr : it->second;
}

// Calls the hook for every active component of each object, not just its collider. If either
// collider is gone, that side is skipped.
template <class Hook>
void Physics::tellBothSides(BodyId first, BodyId second, const char* hookName, Hook&& hook) {
  for (int side = 0; side < 2; ++side) {
    Collider* self = colliderOf(side == 0 ? first : second);
    Collider* other = colliderOf(side == 0 ? second : first);
    if (!self || !other) continue;
    GameObject& o = self->gameObject();
    // The size is read again each turn, since a hook may add or remove components.
    for (size_t k = 0; k < o.components().size(); ++k) {
      Component& comp = *o.components()[k];
      if (!comp.isActiveAndEnabled()) continue;
      loop_.guarded(hookName, comp, [&] { hook(comp, *other, side == 0); });
    }
  }
}

void Physics::dispatch() {
  // Hooks may destroy objects, so each event looks both sides up again.
  auto& contacts = world_.contactEvents();
  for (size_t i = 0; i < contacts.size(); ++i) {
    // Copied, so the event stays valid if the list changes while hooks run.
    const ContactEvent ev = contacts[i];
    tellBothSides(ev.a, ev.b, "contact", [&](Component& c, Collider& other, bool isA) {
      // Each side gets its own velocity minus the other's: if a falls at -3 onto a resting b, a is
      // told -3 and b +3.
      c.onCollisionEnter(Collision{&other, &other.gameObject(), isA ? ev.relativeVelocity : -ev.relativeVelocity, ev.point});
    });
  }
  contacts.clear();
  auto& triggers = world_.triggerEvents();
  for (size_t i = 0; i < triggers.size(); ++i) {
    const TriggerEvent ev = triggers[i];
    tellBothSides(ev.trigger, ev.other, "trigger entry", [](Component& c, Collider& other, bool) { c.onTriggerEnter(other); });
  }
  triggers.clear();
}

void registerPhysicsComponents() {
  TypeBuilder<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass, range::kSize)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic);
  auto common = [](auto& b, auto* tag) {
    using T = std::remove_pointer_t<decltype(tag)>;
    // The tag carries only the type. The casts are needed because &T::isTrigger has type bool
    // Collider::*, not bool T::*.
    b.field("isTrigger", static_cast<bool T::*>(&T::isTrigger))
        .field("material", static_cast<std::string T::*>(&T::material))
        .field("center", static_cast<Vec3 T::*>(&T::center), range::kPlace);
  };
  {
    TypeBuilder<BoxCollider> b("BoxCollider");
    common(b, (BoxCollider*)nullptr);
    b.field("size", &BoxCollider::size, range::kSize);
  }
  {
    TypeBuilder<SphereCollider> b("SphereCollider");
    common(b, (SphereCollider*)nullptr);
    b.field("radius", &SphereCollider::radius, range::kSize);
  }
  {
    TypeBuilder<CapsuleCollider> b("CapsuleCollider");
    common(b, (CapsuleCollider*)nullptr);
    b.field("radius", &CapsuleCollider::radius, range::kSize).field("height", &CapsuleCollider::height, range::kSize);
  }
  {
    TypeBuilder<CylinderCollider> b("CylinderCollider");
    common(b, (CylinderCollider*)nullptr);
    b.field("radius", &CylinderCollider::radius, range::kSize).field("height", &CylinderCollider::height, range::kSize);
  }
  {
    TypeBuilder<RingCollider> b("RingCollider");
    common(b, (RingCollider*)nullptr);
    b.field("radius", &RingCollider::radius, range::kSize).field("tube", &RingCollider::tube, range::kSize).field("segments", &RingCollider::segments, Range{3, 256});
  }
}

}  // namespace eng
