/*
 * Takes clip planes from a view-projection matrix and tests bounding spheres against them.
 */
#include "platform/sdl/gl/frustum.h"

#include <algorithm>

#include <glm/gtc/matrix_access.hpp>

namespace eng {

Frustum Frustum::of(const Mat4& m) {
  const Vec4 row[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
  Frustum f;
  for (int i = 0; i < 3; ++i) {
    f.planes[2 * i] = row[3] + row[i];
    f.planes[2 * i + 1] = row[3] - row[i];
  }
  // Unit normals turn the plane equation into a distance that touches() can compare with a radius.
  for (Vec4& p : f.planes) p /= glm::length(Vec3(p));
  return f;
}

bool Frustum::touches(Vec3 c, float r) const {
  // A sphere outside near a corner can still pass, so true means only that it may be visible.
  for (const Vec4& p : planes)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  return true;
}

Bounds Bounds::transformed(const Mat4& model) const {
  // The largest axis scale keeps an unevenly scaled mesh covered.
  const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                                glm::length(Vec3(model[2]))});
  return {Vec3(model * Vec4(centre, 1)), radius * scale};
}

}  // namespace eng
