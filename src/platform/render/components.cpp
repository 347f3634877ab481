/*
 * Registers the fields of cameras, lights and mesh renderers by name, and hands out the stamps by
 * which a gathered frame notices that a renderer's look has changed.
 */
#include "platform/render/components.h"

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
      .field("mesh", &MeshRenderer::mesh_)
      .field("color", &MeshRenderer::color_)
      .field("texture", &MeshRenderer::texture_)
      .field("emissive", &MeshRenderer::emissive_)
      .field("castsShadow", &MeshRenderer::castsShadow_);
}

void MeshRenderer::takeLookStamp() const {
  // One counter serves all renderers, so a mesh slot that passes to another renderer sees a new
  // stamp too. It is raised before use: the first stamp is 1, and 0 stays free to mean "not
  // taken".
  static std::uint64_t stamps = 0;
  look_ = ++stamps;
}

}  // namespace eng
