// The headless frame loop on a small court (floor, ring, trigger) with 0, 3 and 10 balls
// in flight, beside a bare Bullet world stepping the same bodies. The game's own
// overhead should stay at most the physics it drives, with no heap allocation per frame.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "app/house_ads_gate.h"
#include "app/game.h"
#include "platform/engine/engine.h"
#include "platform/core/game_object.h"
#include "platform/headless/null_audio.h"
#include "platform/headless/script_input.h"
#include "platform/physics/physics.h"

namespace {

std::atomic<long> gAllocs{0};

}  // namespace

// Counting allocations: operator new is replaced by malloc, so its delete frees.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++gAllocs;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::string fixtures() {
  const std::string f = __FILE__;
  return f.substr(0, f.rfind('/')) + "/fixtures";
}

// A ball somewhere over the court, thrown up; bounciness 1 keeps it flying.
eng::Vec3 startOf(int i) { return {-2.f + 0.45f * float(i), 1.5f + 0.2f * float(i % 3), 1.f + 0.3f * float(i % 4)}; }

void BM_HeadlessFrame(benchmark::State& state) {
  app::registerAllComponents();
  const std::string dir = std::filesystem::temp_directory_path() / "bb-bench-prefs.sqlite";
  eng::EngineConfig cfg;
  cfg.firstScene = "Bench";
  cfg.prefsPath = dir;
  cfg.logPath = "/dev/null";
  cfg.assets.source = fixtures();
  eng::Engine e(cfg, std::make_unique<eng::ScriptInput>(std::vector<eng::ScriptEvent>{}),
                std::make_unique<eng::NullAudio>());
  app::installHouseAds(e);
  e.start();
  const eng::Template ball = e.objectTemplate("BenchBall");
  for (int i = 0; i < state.range(0); ++i) {
    eng::ObjRef b = e.instantiate(ball, startOf(i), eng::Quat(1, 0, 0, 0));
    b->getComponent<eng::Rigidbody>()->setVelocity({0.3f, 4.f, -0.2f});
  }
  e.run(240);  // warm up: every container has reached its size
  const long before = gAllocs.load();
  long frames = 0;
  for (auto _ : state) {
    e.frame();
    ++frames;
  }
  state.counters["allocs/frame"] = double(gAllocs.load() - before) / double(frames);
  std::filesystem::remove(dir);
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(3)->Arg(10);

// The same bodies in a bare Bullet world, stepped as one 1/60 s frame of 1/120 s steps.
void BM_BareBullet(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btMotionState>> motions;
  auto add = [&](btCollisionShape* s, float mass, btVector3 at, int flags = 0) {
    shapes.emplace_back(s);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) s->calculateLocalInertia(mass, inertia);
    motions.emplace_back(new btDefaultMotionState(btTransform(btQuaternion::getIdentity(), at)));
    btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), s, inertia);
    info.m_restitution = 1.f;
    info.m_friction = 0.f;
    bodies.emplace_back(new btRigidBody(info));
    bodies.back()->setCollisionFlags(bodies.back()->getCollisionFlags() | flags);
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  };
  add(new btBoxShape(btVector3(10, 0.1f, 10)), 0, btVector3(0, -0.1f, 0));
  auto* ring = new btCompoundShape();
  for (int i = 0; i < 24; ++i) {
    const float a = float(i) * 6.2831853f / 24.f;
    btTransform t(btQuaternion(btVector3(0, 1, 0), -a) * btQuaternion(btVector3(1, 0, 0), 1.5707963f),
                  btVector3(0.3f * std::cos(a), 0, 0.3f * std::sin(a)));
    ring->addChildShape(t, new btCapsuleShape(0.01f, 2 * 0.3f * std::sin(3.14159265f / 24.f)));
  }
  add(ring, 0, btVector3(0, 3.05f, 0));
  add(new btCylinderShape(btVector3(0.26f, 0.1f, 0.26f)), 0, btVector3(0, 2.9f, 0),
      btCollisionObject::CF_NO_CONTACT_RESPONSE);
  for (int i = 0; i < state.range(0); ++i) {
    const eng::Vec3 p = startOf(i);
    add(new btSphereShape(0.12f), 0.6f, btVector3(p.x, p.y, p.z))->setLinearVelocity(btVector3(0.3f, 4.f, -0.2f));
  }
  for (int i = 0; i < 240; ++i) world.stepSimulation(1.f / 60.f, 4, 1.f / 120.f);
  for (auto _ : state) world.stepSimulation(1.f / 60.f, 4, 1.f / 120.f);
  for (auto& b : bodies) world.removeRigidBody(b.get());
  for (int i = 0; i < ring->getNumChildShapes(); ++i) delete ring->getChildShape(i);
}
BENCHMARK(BM_BareBullet)->Arg(0)->Arg(3)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
