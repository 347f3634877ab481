#pragma once
// Which parts of the light's depth map a frame must draw again. The map is fitted to the
// surfaces that take shadows (the court's floor and walls), not to the camera, so it stays
// put while the camera moves, and the walls, the hoop and everything else standing still
// are drawn into it once: a frame draws again only the squares of the map where a caster
// moved, appeared or went (a ball, a shooter's arm), with every caster that reaches into
// them. What the map holds is then what a whole new drawing of it would hold.
#include <optional>
#include <vector>

#include "platform/render/frame.h"
#include "platform/sdl/gl/frustum.h"

namespace eng {

struct GlMesh;

struct ShadowFit {
  Mat4 viewProj{1};
  float texelWorld = 0;  // world size of one shadow texel
  bool operator==(const ShadowFit&) const = default;
};

// A rectangle of map texels, [x0, x1) x [y0, y1).
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool overlaps(const TexelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  bool operator==(const TexelRect&) const = default;
};

// The light's view over these points (the corners of the receivers' boxes), in whole
// metres, so that a receiver moving among the others leaves it as it was; none when there
// are none or they span more than maxSide across.
std::optional<ShadowFit> fitShadowOver(const std::vector<Vec3>& points, const LightInfo& light, int mapSize,
                                       float maxSide);

// Where a sphere falls on the map (with a texel to spare), clipped to it.
TexelRect texelsOf(const ShadowFit& fit, int mapSize, const Bounds& b);

struct ShadowCaster {
  Mat4 model{1};
  const GlMesh* mesh = nullptr;  // what is drawn; the same model and mesh draw the same depths
  Bounds bounds;
  bool operator==(const ShadowCaster& o) const { return mesh == o.mesh && model == o.model; }
};

class ShadowRedraw {
 public:
  explicit ShadowRedraw(int mapSize) : size_(mapSize) {}
  // This frame's casters against the last frame's: the rectangles to clear and draw again,
  // none when nothing changed. The whole map when the fit changed, on the first frame, and
  // after forget(). Valid until the next call.
  const std::vector<TexelRect>& update(const ShadowFit& fit, const std::vector<ShadowCaster>& casters);
  // Whether a rectangle is the whole map.
  bool whole(const TexelRect& r) const { return r == TexelRect{0, 0, size_, size_}; }
  // The map's content is lost: the next update draws all of it.
  void forget() { known_ = false; }

 private:
  void dirty(const TexelRect& r);
  int size_;
  bool known_ = false;
  ShadowFit fit_;
  std::vector<ShadowCaster> last_;
  std::vector<TexelRect> rects_;
};

}  // namespace eng
