#include "platform/render/components.h"

#include "platform/core/game_object.h"
#include "platform/render/frame.h"
#include "platform/render/particles.h"
#include "platform/core/registry.h"

namespace eng {

void registerRenderComponents() {
  TypeBuilder<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("depth", &Camera::depth)
      .field("clearColor", &Camera::clearColor);
  TypeBuilder<Light>("Light")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("ambient", &Light::ambient);
  TypeBuilder<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("color", &MeshRenderer::color)
      .field("texture", &MeshRenderer::texture)
      .field("emissive", &MeshRenderer::emissive)
      .field("castsShadow", &MeshRenderer::castsShadow);
}

void collectDrawSources(const std::vector<std::shared_ptr<GameObject>>& objects, std::vector<Component*>& out) {
  out.clear();
  for (const auto& o : objects)
    for (const auto& c : o->components())
      if (!c->destroyed() && (componentAs<MeshRenderer>(c.get()) || componentAs<Camera>(c.get()) ||
                              componentAs<Light>(c.get()) || componentAs<ParticleSystem>(c.get())))
        out.push_back(c.get());
}

void gatherSceneDrawing(const std::vector<Component*>& sources, RenderFrame& f) {
  f.meshes.clear();
  f.particles.clear();
  f.hasCamera = false;
  float bestDepth = -1e30f;
  for (Component* c : sources) {
    if (!c->enabled() || c->destroyed()) continue;
    const GameObject& o = c->gameObject();
    if (o.destroyed() || !o.activeInHierarchy()) continue;
    if (auto* m = componentAs<MeshRenderer>(c)) {
      f.meshes.push_back({m->mesh, o.transform().localToWorld(), m->color, m->texture, m->emissive, m->castsShadow});
    } else if (auto* cam = componentAs<Camera>(c)) {
      if (cam->depth >= bestDepth) {
        bestDepth = cam->depth;
        f.hasCamera = true;
        f.camera = {o.transform().position(), o.transform().rotation(), cam->fieldOfView, cam->nearClip,
                    cam->farClip, cam->clearColor};
      }
    } else if (auto* l = componentAs<Light>(c)) {
      f.light = {o.transform().forward(), l->color, l->intensity, l->ambient};
    } else if (auto* ps = componentAs<ParticleSystem>(c)) {
      for (const auto& p : ps->particles()) {
        const float k = p.life > 0 ? p.age / p.life : 1.f;
        const Color col{glm::mix(ps->startColor.r, ps->endColor.r, k), glm::mix(ps->startColor.g, ps->endColor.g, k),
                        glm::mix(ps->startColor.b, ps->endColor.b, k), glm::mix(ps->startColor.a, ps->endColor.a, k)};
        f.particles.push_back({p.pos, ps->size * (1.f + k), col, ps->additive});
      }
    }
  }
}

}  // namespace eng
