#include "platform/sdl/gl/shadow_redraw.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/math.h"

namespace eng {
namespace {

// Casters up to this far behind the receivers (towards the light) still cast.
constexpr float kReachBack = 40.f;
// Past this share of the map, one whole drawing is cheaper than many pieces.
constexpr float kWholeAbove = 0.5f;

}  // namespace

std::optional<ShadowFit> fitShadowOver(const std::vector<Vec3>& points, const LightInfo& light, int mapSize,
                                       float maxSide) {
  if (points.empty()) return std::nullopt;
  Vec3 dir = light.direction;
  dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : Vec3(0, -1, 0);
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 view = glm::lookAtLH(Vec3(0), dir, up);
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& p : points) {
    const Vec3 c = Vec3(view * Vec4(p, 1));
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  lo = glm::floor(lo);
  hi = glm::ceil(hi);
  const float side = std::max(hi.x - lo.x, hi.y - lo.y);
  if (!(side <= maxSide)) return std::nullopt;
  const Vec2 mid = (Vec2(lo) + Vec2(hi)) * 0.5f;
  const Mat4 proj = glm::orthoLH_NO(mid.x - side / 2, mid.x + side / 2, mid.y - side / 2, mid.y + side / 2,
                                    lo.z - kReachBack, hi.z);
  return ShadowFit{proj * view, side / static_cast<float>(mapSize)};
}

TexelRect texelsOf(const ShadowFit& fit, int mapSize, const Bounds& b) {
  // The light's projection is orthographic: a sphere lands as a disc of the same scale.
  const Vec4 c = fit.viewProj * Vec4(b.centre, 1);
  const float scale = static_cast<float>(mapSize) * 0.5f;
  const float r = b.radius / fit.texelWorld + 1.f, x = (c.x + 1.f) * scale, y = (c.y + 1.f) * scale;
  // A caster with a NaN or huge position clips to the map's edge, not to undefined behaviour.
  const auto clip = [mapSize](float v) { return std::clamp(toInt<int>(v), 0, mapSize); };
  return {clip(std::floor(x - r)), clip(std::floor(y - r)), clip(std::ceil(x + r)), clip(std::ceil(y + r))};
}

void ShadowRedraw::dirty(const TexelRect& r) {
  if (r.empty()) return;
  TexelRect m = r;
  // Grown by whatever it overlaps, until it overlaps nothing left.
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = rects_.begin(); it != rects_.end(); ++it)
      if (it->overlaps(m)) {
        m = {std::min(m.x0, it->x0), std::min(m.y0, it->y0), std::max(m.x1, it->x1), std::max(m.y1, it->y1)};
        rects_.erase(it);
        merged = true;
        break;
      }
  }
  rects_.push_back(m);
}

const std::vector<TexelRect>& ShadowRedraw::update(const ShadowFit& fit, const std::vector<ShadowCaster>& casters) {
  rects_.clear();
  const TexelRect all{0, 0, size_, size_};
  if (!known_ || !(fit == fit_)) {
    rects_.push_back(all);
  } else {
    // A caster that is not where it was last frame, in the same place of the list, is
    // drawn again where it was and where it is.
    const std::size_t n = std::max(casters.size(), last_.size());
    for (std::size_t i = 0; i < n; ++i) {
      const bool was = i < last_.size(), is = i < casters.size();
      if (was && is && casters[i] == last_[i]) continue;
      if (was) dirty(texelsOf(fit, size_, last_[i].bounds));
      if (is) dirty(texelsOf(fit, size_, casters[i].bounds));
    }
    long area = 0;
    for (const TexelRect& r : rects_) area += long(r.x1 - r.x0) * (r.y1 - r.y0);
    if (static_cast<float>(area) > kWholeAbove * static_cast<float>(size_) * static_cast<float>(size_))
      rects_.assign(1, all);
  }
  known_ = true;
  fit_ = fit;
  last_ = casters;
  return rects_;
}

}  // namespace eng
