/*
 * Describes the fields of cameras, lights and mesh renderers to the type registry under text
 * names, some with a range, and numbers the looks of mesh renderers.
 */
#include "platform/render/components.h"

#include "platform/core/registry.h"

namespace eng {

void registerRenderComponents() {
  TypeBuilder<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView, Range{1, 179})
      .field("nearClip", &Camera::nearClip, range::kSize)
      .field("farClip", &Camera::farClip, range::kSize)
      .field("depth", &Camera::depth, range::kFactor)
      .field("clearColor", &Camera::clearColor);
  TypeBuilder<Light>("Light")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity, range::kFactor)
      .field("ambient", &Light::ambient);
  // These members are named directly, so a value written through them bypasses the setters and
  // leaves look_ as it was.
  TypeBuilder<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh_)
      .field("color", &MeshRenderer::color_)
      .field("texture", &MeshRenderer::texture_)
      .field("emissive", &MeshRenderer::emissive_)
      .field("castsShadow", &MeshRenderer::castsShadow_)
      .field("matte", &MeshRenderer::matte_)
      .field("receivesShadow", &MeshRenderer::receivesShadow_);
}

// One counter serves all renderers and is raised before use, so the first stamp is 1 and 0 stays
// free to mean "not taken".
void MeshRenderer::takeLookStamp() const {
  static std::uint64_t stamps = 0;
  look_ = ++stamps;
}

}  // namespace eng
