#include "platform/physics/world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "platform/core/errors.h"
#include "platform/physics/pairs.h"
#include "platform/physics/shape.h"

namespace eng {

namespace {

const btVector3 kGravity(0, -9.81f, 0);
const btVector3 kZero(0, 0, 0);

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w).normalized(); }
Vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat gl(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

btVector3 pointVelocity(const btCollisionObject* o, const btVector3& at) {
  const btRigidBody* rb = btRigidBody::upcast(o);
  return rb ? rb->getVelocityInLocalPoint(at - rb->getCenterOfMassPosition()) : kZero;
}

}  // namespace

struct PhysicsWorld::Impl {
  struct Body {
    const Impl* owner = nullptr;
    BodyId id = 0;
    BuiltShape shape;
    std::unique_ptr<btRigidBody> rb;
    float mass = 0.f;
    bool kinematic = false;
    bool trigger = false;
    bool useGravity = true;
    btVector3 lastVelocity{0, 0, 0};  // before the substep being taken
    bool travelling = false;          // a kinematic body on its way from `from` to `to`
    btTransform from, to;
    bool dynamic() const { return !kinematic && mass > 0.f; }
  };

  explicit Impl(float fixedStep) : step(fixedStep > 0.f ? fixedStep : 1.f / 120.f) {
    gContactAddedCallback = &onContactAdded;
    world.setGravity(kGravity);
    // Push out of overlaps without adding real velocity, which would pump up every bounce.
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = BT_LARGE_FLOAT;
    // Static bodies refresh their bounds when moved instead of every step.
    world.setForceUpdateAllAabbs(false);
    bodies.reserve(64);
    contacts.reserve(64);
    triggers.reserve(64);
  }

  ~Impl() {
    for (auto& entry : bodies) world.removeRigidBody(entry.second->rb.get());
  }

  // Bounciness and friction average over the pair (Bullet would multiply them, which makes
  // a bouncy ball on a bouncy floor far too dead). Bullet's solver also takes a gap still
  // open at the start of a step off the rebound (e*v - gap/dt): give that back when the gap
  // closes within the step, and bounce off nothing when it does not.
  static bool onContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) {
    const btCollisionObject* a = w0->getCollisionObject();
    const btCollisionObject* b = w1->getCollisionObject();
    cp.m_combinedFriction = 0.5f * (a->getFriction() + b->getFriction());
    btScalar e = 0.5f * (a->getRestitution() + b->getRestitution());
    const btScalar gap = cp.getDistance();
    if (gap > 0.f && e > 0.f) {
      const btVector3 rel = pointVelocity(a, cp.getPositionWorldOnA()) - pointVelocity(b, cp.getPositionWorldOnB());
      const btScalar closing = -rel.dot(cp.m_normalWorldOnB);
      const btScalar dt = bodyOf(a).owner->step;
      if (closing > 0.f) e = closing * dt >= gap ? e + gap / (closing * dt) : 0.f;
    }
    cp.m_combinedRestitution = e;
    return true;
  }

  Body& get(BodyId id) const {
    auto it = bodies.find(id);
    if (it == bodies.end()) throw MissingReferenceError("no physics body " + std::to_string(id));
    return *it->second;
  }

  // Mass, flags and gravity for the body's kind; it must be out of the world meanwhile.
  static void configure(Body& b) {
    btRigidBody& rb = *b.rb;
    const bool dynamic = b.dynamic();
    btVector3 inertia = kZero;
    if (dynamic) b.shape.root->calculateLocalInertia(b.mass, inertia);
    rb.setMassProps(dynamic ? b.mass : 0.f, inertia);  // sets or clears CF_STATIC_OBJECT
    rb.updateInertiaTensor();
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    rb.setDeactivationTime(0);
    applyGravity(b);
  }

  static void applyGravity(Body& b) {
    btRigidBody& rb = *b.rb;
    rb.setFlags(b.useGravity ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(b.useGravity ? kGravity : kZero);
  }

  // Every pair with a dynamic body meets; so does a trigger with a kinematic body, and a
  // kinematic trigger with a static one. Static and kinematic solids never meet.
  void enter(Body& b) {
    using P = btBroadphaseProxy;
    const int trigger = b.trigger ? int(P::SensorTrigger) : 0;
    int group = P::StaticFilter, mask = P::DefaultFilter | (b.trigger ? P::KinematicFilter : P::SensorTrigger);
    if (b.dynamic()) {
      group = P::DefaultFilter;
      mask = P::AllFilter;
    } else if (b.kinematic) {
      group = P::KinematicFilter;
      mask = P::DefaultFilter | (b.trigger ? P::StaticFilter | P::KinematicFilter : P::SensorTrigger);
    }
    world.addRigidBody(b.rb.get(), group | trigger, mask);
  }

  void arrive(Body& b) {
    if (!b.travelling) return;
    b.rb->setWorldTransform(b.to);
    b.travelling = false;
  }

  void substep(float travel) {
    for (auto& entry : bodies) {
      Body& b = *entry.second;
      b.lastVelocity = b.rb->getLinearVelocity();
      if (!b.travelling) continue;
      btTransform t;
      t.setOrigin(b.from.getOrigin().lerp(b.to.getOrigin(), travel));
      t.setRotation(b.from.getRotation().slerp(b.to.getRotation(), travel));
      b.rb->setWorldTransform(t);
      b.travelling = travel < 1.f;
    }
    world.stepSimulation(step, 0, step);
    ++steps;
    for (const ContactPairs::Begin& p : pairs.update(dispatcher)) report(p);
  }

  void report(const ContactPairs::Begin& p) {
    const Body& a = bodyOf(p.a);
    const Body& b = bodyOf(p.b);
    if (a.trigger && b.trigger) return;
    if (a.trigger || b.trigger) {
      triggers.push_back({a.trigger ? a.id : b.id, a.trigger ? b.id : a.id});
      return;
    }
    if (!a.dynamic() && !b.dynamic()) return;
    contacts.push_back({a.id, b.id, gl(a.lastVelocity - b.lastVelocity), gl(p.point)});
  }

  static const Body& bodyOf(const btCollisionObject* o) { return *static_cast<const Body*>(o->getUserPointer()); }

  const float step;
  double carry = 0.0;
  int steps = 0;
  BodyId lastId = 0;

  // A court has a few dozen bodies: Bullet's default pools (4096 manifolds and algorithms,
  // 4.4 MB) would sit unused; past these sizes the pools fall back to the heap.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }
  btDefaultCollisionConfiguration config{poolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::unordered_map<BodyId, std::unique_ptr<Body>> bodies;

  ContactPairs pairs;
  std::vector<ContactEvent> contacts;
  std::vector<TriggerEvent> triggers;
};

PhysicsWorld::PhysicsWorld(float fixedStep) : impl_(std::make_unique<Impl>(fixedStep)) {}
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::add(const BodyDesc& d) {
  auto body = std::make_unique<Impl::Body>();
  Impl::Body& b = *body;
  b.owner = impl_.get();
  b.id = ++impl_->lastId;
  b.shape = buildShape(d.shape, d.scale);
  b.mass = std::max(0.f, d.mass);
  b.kinematic = d.kinematic;
  b.trigger = d.trigger;
  b.useGravity = d.useGravity;
  btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, b.shape.root.get());
  info.m_startWorldTransform = btTransform(bt(d.rotation), bt(d.position));
  info.m_restitution = d.material.bounciness;
  info.m_friction = d.material.friction;
  b.rb = std::make_unique<btRigidBody>(info);
  b.rb->setUserPointer(&b);
  b.rb->setUserIndex(int(b.id));
  int flags = b.rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (d.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.rb->setCollisionFlags(flags);
  Impl::configure(b);
  impl_->enter(b);
  impl_->bodies.emplace(b.id, std::move(body));
  return b.id;
}

void PhysicsWorld::remove(BodyId id) {
  auto it = impl_->bodies.find(id);
  if (it == impl_->bodies.end()) return;
  impl_->world.removeRigidBody(it->second->rb.get());
  impl_->pairs.forget(id);
  impl_->bodies.erase(it);
}

void PhysicsWorld::setPose(BodyId id, Vec3 pos, Quat rot) {
  Impl::Body& b = impl_->get(id);
  const btTransform t(bt(rot), bt(pos));
  if (b.kinematic) {
    if (!b.travelling) b.from = b.rb->getWorldTransform();
    b.to = t;
    b.travelling = true;
    return;
  }
  b.rb->setWorldTransform(t);
  b.rb->setInterpolationWorldTransform(t);
  impl_->world.updateSingleAabb(b.rb.get());
  if (b.dynamic()) b.rb->activate(true);
}

Vec3 PhysicsWorld::position(BodyId id) const {
  const Impl::Body& b = impl_->get(id);
  return gl(b.travelling ? b.to.getOrigin() : b.rb->getWorldTransform().getOrigin());
}

Quat PhysicsWorld::rotation(BodyId id) const {
  const Impl::Body& b = impl_->get(id);
  return gl(b.travelling ? b.to.getRotation() : b.rb->getWorldTransform().getRotation());
}

void PhysicsWorld::setVelocity(BodyId id, Vec3 v) {
  Impl::Body& b = impl_->get(id);
  b.rb->setLinearVelocity(bt(v));
  if (v != Vec3(0)) b.rb->activate(true);
}

Vec3 PhysicsWorld::velocity(BodyId id) const { return gl(impl_->get(id).rb->getLinearVelocity()); }

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 w) {
  Impl::Body& b = impl_->get(id);
  b.rb->setAngularVelocity(bt(w));
  if (w != Vec3(0)) b.rb->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const { return gl(impl_->get(id).rb->getAngularVelocity()); }

void PhysicsWorld::setUseGravity(BodyId id, bool on) {
  Impl::Body& b = impl_->get(id);
  if (b.useGravity == on) return;
  b.useGravity = on;
  Impl::applyGravity(b);
  if (on && b.dynamic()) b.rb->activate(true);
}

void PhysicsWorld::setKinematic(BodyId id, bool on) {
  Impl::Body& b = impl_->get(id);
  if (b.kinematic == on) return;
  impl_->arrive(b);
  // Bullet files bodies by kind when they are added, so the body goes out and back in.
  // Its pairs stay on the books: one that still touches does not begin again.
  btRigidBody& rb = *b.rb;
  impl_->world.removeRigidBody(&rb);
  b.kinematic = on;
  if (!on && b.mass <= 0.f) b.mass = 1.f;
  Impl::configure(b);
  rb.setLinearVelocity(kZero);
  rb.setAngularVelocity(kZero);
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  rb.setInterpolationLinearVelocity(kZero);
  rb.setInterpolationAngularVelocity(kZero);
  impl_->enter(b);
}

void PhysicsWorld::setMaterial(BodyId id, PhysicsMaterial m) {
  btRigidBody& rb = *impl_->get(id).rb;
  rb.setRestitution(m.bounciness);
  rb.setFriction(m.friction);
}

PhysicsMaterial PhysicsWorld::material(BodyId id) const {
  const btRigidBody& rb = *impl_->get(id).rb;
  return {rb.getRestitution(), rb.getFriction()};
}

bool PhysicsWorld::awake(BodyId id) const { return impl_->get(id).rb->isActive(); }

void PhysicsWorld::step(float dt) {
  if (!(dt > 0.f)) return;
  Impl& w = *impl_;
  // A hair of slack so that frames of whole substeps are not shortchanged by rounding.
  w.carry += dt;
  int n = toInt<int>((w.carry + 1e-4 * w.step) / w.step);
  w.carry = std::max(0.0, w.carry - n * double(w.step));
  n = std::min(n, maxSubsteps());
  for (int i = 0; i < n; ++i) w.substep(float(i + 1) / float(n));
}

std::vector<ContactEvent>& PhysicsWorld::contactEvents() { return impl_->contacts; }
std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() { return impl_->triggers; }
int PhysicsWorld::stepsTaken() const { return impl_->steps; }

void PhysicsWorld::restart() {
  Impl& w = *impl_;
  if (!w.bodies.empty()) throw std::logic_error(std::to_string(w.bodies.size()) + " bodies are still in the physics world");
  w.broadphase.resetPool(&w.dispatcher);
  w.solver.reset();
  w.pairs = ContactPairs();
  w.contacts.clear();
  w.triggers.clear();
  w.carry = 0.0;
  w.steps = 0;
  w.lastId = 0;
}
float PhysicsWorld::fixedStep() const { return impl_->step; }

}  // namespace eng
