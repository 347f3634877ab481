#include "platform/core/math.h"

#include <cmath>

namespace eng {

namespace {
// A turn by +0 is exactly the identity (angleAxis gives (1, +0, +0, +0) for it), and most
// joints bend about one axis: this spares two sines and cosines of most poses.
bool isZero(float radians) { return radians == 0.f && !std::signbit(radians); }

Quat turn(float radians, Vec3 axis) { return isZero(radians) ? Quat(1, 0, 0, 0) : glm::angleAxis(radians, axis); }
}  // namespace

Quat quatFromEuler(Vec3 d) {
  const Vec3 r = glm::radians(d);
  if (isZero(r.y) && isZero(r.z)) {
    // A bend about x alone: the identities on either side only turn its zeros into +0,
    // as long as its w is positive (a bend under half a circle).
    const Quat x = turn(r.x, Vec3(1, 0, 0));
    if (x.w > 0.f) return Quat(x.w, x.x + 0.f, 0, 0);
  }
  return turn(r.y, Vec3(0, 1, 0)) * turn(r.x, Vec3(1, 0, 0)) * turn(r.z, Vec3(0, 0, 1));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float angleBetween(Vec3 a, Vec3 b) {
  auto norm = [](Vec3 v) { const float l = glm::length(v); return l > 1e-5f ? v / l : Vec3(0); };
  const float d = clamp(glm::dot(norm(a), norm(b)), -1.f, 1.f);
  return glm::degrees(std::acos(d));
}

// translate * rotate * scale written out: the rotation's columns scaled, then the
// position (two full 4x4 products gave the same numbers at four times the work).
Mat4 trs(Vec3 t, Quat r, Vec3 s) {
  const glm::mat3 m = glm::mat3_cast(r);
  return Mat4(Vec4(m[0] * s.x, 0), Vec4(m[1] * s.y, 0), Vec4(m[2] * s.z, 0), Vec4(t, 1));
}

}  // namespace eng
