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
      .field("mesh", &MeshRenderer::mesh)
      .field("color", &MeshRenderer::color)
      .field("texture", &MeshRenderer::texture)
      .field("emissive", &MeshRenderer::emissive)
      .field("castsShadow", &MeshRenderer::castsShadow);
}

}  // namespace eng
