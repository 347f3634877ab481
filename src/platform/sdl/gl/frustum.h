#pragma once
// The six planes of a view-projection's clip volume, for skipping meshes that cannot
// be seen (or, for the light's view, cannot cast into the shadow map).
#include "platform/core/math.h"

namespace eng {

struct Frustum {
  Vec4 planes[6];  // inside where dot(plane.xyz, p) + plane.w >= 0
  static Frustum of(const Mat4& viewProj);
  bool touches(Vec3 centre, float radius) const;
};

// The bounding sphere of a unit mesh after its model matrix (scale included).
struct Bounds {
  Vec3 centre{0};
  float radius = 0;
  Bounds transformed(const Mat4& model) const;
};

}  // namespace eng
