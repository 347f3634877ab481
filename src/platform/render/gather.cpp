/*
 * Turns a scene's components into a RenderFrame, rewriting the same frame in place and reporting
 * whether anything in it changed. collect() sorts the components into lists of plain pointers, and
 * gather() then picks the live ones and copies over what differs. The pointers own nothing, so
 * collect() or clear() must run before a listed component is freed and gather() is called again.
 */
#include "platform/render/gather.h"

#include <cstring>
#include <type_traits>

#include "platform/core/game_object.h"
#include "platform/render/components.h"
#include "platform/render/frame.h"
#include "platform/render/particles.h"

namespace eng {

namespace {

bool live(const Component& c) {
  if (!c.enabled() || c.destroyed()) return false;
  const GameObject& o = c.gameObject();
  return !o.destroyed() && o.activeInHierarchy();
}

// Writes `now` over `kept` if they differ; whether they did.
template <class T>
bool keep(T& kept, const T& now) {
  if (kept == now) return false;
  kept = now;
  return true;
}

// The same, bit for bit: the same bits make the same picture, and two loads compare them.
template <class T>
bool keepBits(T& kept, const T& now) {
  // Comparing bytes differs from == on floats: 0 and -0 count as a change, while a NaN with the
  // same bits does not.
  static_assert(std::is_trivially_copyable_v<T>);
  if (std::memcmp(&kept, &now, sizeof(T)) == 0) return false;
  kept = now;
  return true;
}

}  // namespace

// liveMeshes_ keeps its old pointers here; dropping liveKnown_ makes the next gather() rebuild it
// before it is read.
void SceneGatherer::clear() {
  liveKnown_ = false;
  meshes_.clear();
  cameras_.clear();
  lights_.clear();
  emitters_.clear();
}

void SceneGatherer::collect(const std::vector<std::shared_ptr<GameObject>>& objects) {
  clear();
  for (const auto& o : objects)
    for (const auto& c : o->components()) {
      // Disabled components are still listed, because they may be enabled later without another
      // collect(); gather() tests that itself.
      if (c->destroyed()) continue;
      if (auto* m = componentAs<MeshRenderer>(c.get()))
        meshes_.push_back(m);
      else if (auto* cam = componentAs<Camera>(c.get()))
        cameras_.push_back(cam);
      else if (auto* l = componentAs<Light>(c.get()))
        lights_.push_back(l);
      else if (auto* ps = componentAs<ParticleSystem>(c.get()))
        emitters_.push_back(ps);
    }
}

// The result covers meshes, camera, light and particles; the GUI list and screen size are not
// looked at.
bool SceneGatherer::gather(RenderFrame& f) {
  // kept_ holds the stamps of what was written into one particular frame, slot by slot, so it says
  // nothing about another frame or a resized list.
  if (&f != frame_ || f.meshes.size() != kept_.size()) {
    frame_ = &f;
    kept_.assign(f.meshes.size(), {});  // every matrix and look is looked at
  }
  bool changed = false;

  if (!liveKnown_ || liveEpoch_ != Component::activityEpoch()) {
    liveKnown_ = true;
    liveEpoch_ = Component::activityEpoch();
    liveMeshes_.clear();
    for (const MeshRenderer* m : meshes_)
      if (live(*m)) liveMeshes_.push_back({m, &m->gameObject().transform()});
  }
  // Both arrays are resized together, and before the pointers below are taken, since growing may
  // move them.
  if (f.meshes.size() != liveMeshes_.size()) {
    f.meshes.resize(liveMeshes_.size());
    kept_.resize(liveMeshes_.size());
    changed = true;
  }
  // Through plain pointers: writing a draw cannot move them, so they stay in registers.
  const LiveMesh* lives = liveMeshes_.data();
  MeshDraw* draws = f.meshes.data();
  Kept* kept = kept_.data();
  for (size_t n = 0, count = liveMeshes_.size(); n < count; ++n) {
    const auto [m, t] = lives[n];
    MeshDraw& d = draws[n];
    // A new stamp is a new matrix: copied without comparing.
    if (const std::uint64_t stamp = t->worldStamp(); kept[n].world != stamp) {
      kept[n].world = stamp;
      d.model = t->worldMatrix();
      changed = true;
    }
    // Stamps are unique across renderers, so a slot that gets another renderer is rewritten too:
    // when the second of three goes dead, slot 1 meets the third's stamp. A setter given the same
    // value also renews the stamp, hence the comparisons. The |= runs each keep() even once
    // changed is true.
    if (const std::uint64_t look = m->lookStamp(); kept[n].look != look) {
      kept[n].look = look;
      changed |= keep(d.mesh, m->mesh());
      changed |= keep(d.texture, m->texture());
      changed |= keepBits(d.color, m->color());
      changed |= keep(d.emissive, m->emissive());
      changed |= keep(d.castsShadow, m->castsShadow());
      changed |= keep(d.matte, m->matte());
      changed |= keep(d.receivesShadow, m->receivesShadow());
    }
  }

  // The enabled camera with the highest depth (the last of equals); none keeps the last view.
  const Camera* camera = nullptr;
  float bestDepth = -1e30f;
  for (const Camera* c : cameras_)
    if (live(*c) && c->depth >= bestDepth) {
      bestDepth = c->depth;
      camera = c;
    }
  changed |= keep(f.hasCamera, camera != nullptr);
  if (camera) {
    const Transform& t = camera->gameObject().transform();
    changed |= keep(f.camera, CameraView{t.position(), t.rotation(), camera->fieldOfView, camera->nearClip,
                                         camera->farClip, camera->clearColor});
  }

  // The last active light; none keeps the last one.
  const Light* light = nullptr;
  for (const Light* l : lights_)
    if (live(*l)) light = l;
  if (light)
    changed |= keep(f.light, LightInfo{light->gameObject().transform().forward(), light->color, light->intensity,
                                       light->ambient});

  // Particles have no stamps: p is the next slot to compare, overwrite or append.
  size_t p = 0;
  for (const ParticleSystem* ps : emitters_) {
    if (!live(*ps)) continue;
    for (const auto& q : ps->particles()) {
      // A life of zero or less counts as fully aged, which avoids the division. At age 1 of life
      // 2, k is 0.5: colours are halfway and a size of 0.1 becomes 0.15.
      const float k = q.life > 0 ? q.age / q.life : 1.f;
      const Color col{glm::mix(ps->startColor.r, ps->endColor.r, k), glm::mix(ps->startColor.g, ps->endColor.g, k),
                      glm::mix(ps->startColor.b, ps->endColor.b, k), glm::mix(ps->startColor.a, ps->endColor.a, k)};
      const ParticleDraw now{q.pos, ps->size * (1.f + k), col, ps->additive};
      if (p == f.particles.size()) {
        f.particles.push_back(now);
        changed = true;
      } else {
        changed |= keep(f.particles[p], now);
      }
      ++p;
    }
  }
  // Growth was handled by push_back, so a difference here means leftover particles from the last
  // gather: with 5 before and 3 now, the last two go.
  if (p != f.particles.size()) {
    f.particles.resize(p);
    changed = true;
  }
  return changed;
}

}  // namespace eng
