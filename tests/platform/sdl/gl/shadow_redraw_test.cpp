// The light's map stays fitted to the surfaces that take shadows, and a frame draws again
// only where a caster moved, came or went; where that is most of the map, all of it.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "platform/sdl/gl/mesh_cache.h"
#include "platform/sdl/gl/shadow_redraw.h"

namespace {

using namespace eng;
constexpr int kSize = 256;

// The corners of a floor of side `side` on the ground, centred at the origin.
std::vector<Vec3> floorCorners(float side) {
  const float h = side / 2;
  return {{-h, 0, -h}, {h, 0, -h}, {-h, 0, h}, {h, 0, h}};
}

LightInfo slantedLight() {
  LightInfo l;
  l.direction = {-0.3f, -1.f, 0.4f};
  return l;
}

bool covers(const std::vector<TexelRect>& rects, glm::ivec2 t) {
  for (const TexelRect& r : rects)
    if (t.x >= r.x0 && t.x < r.x1 && t.y >= r.y0 && t.y < r.y1) return true;
  return false;
}

glm::ivec2 texelOf(const ShadowFit& fit, Vec3 p) {
  const Vec4 c = fit.viewProj * Vec4(p, 1);
  return {int((c.x + 1) * 0.5f * kSize), int((c.y + 1) * 0.5f * kSize)};
}

// One of four meshes (never drawn here: only which one it is counts).
ShadowCaster caster(Vec3 at, float radius, int mesh) {
  static const std::array<GlMesh, 4> meshes{};
  return {trs(at, Quat(1, 0, 0, 0), Vec3(radius)), &meshes[std::size_t(mesh)], {at, radius}};
}

TEST(ShadowFitOver, HoldsWhileAReceiverMovesAmongTheOthersAndNeedsThemInReach) {
  const LightInfo light = slantedLight();
  const auto fit = fitShadowOver(floorCorners(20), light, kSize, 100);
  ASSERT_TRUE(fit.has_value());
  // Every corner of the floor is on the map.
  for (const Vec3& p : floorCorners(20)) {
    const Vec4 c = fit->viewProj * Vec4(p, 1);
    EXPECT_LE(std::abs(c.x), 1.f);
    EXPECT_LE(std::abs(c.y), 1.f);
    EXPECT_LE(std::abs(c.z), 1.f);
  }
  EXPECT_GT(fit->texelWorld * kSize, 20.f);
  EXPECT_LE(fit->texelWorld * kSize, 32.f) << "the floor's diagonal and a metre each side";

  struct Case {
    const char* what;
    std::vector<Vec3> points;
    bool same, fits;
  };
  std::vector<Vec3> withBall = floorCorners(20);
  withBall.push_back({2, 3, 1});
  const Case cases[] = {
      {"a ball over the floor", withBall, true, true},
      {"a larger floor", floorCorners(40), false, true},
      {"a floor wider than the map may be", floorCorners(200), false, false},
      {"nothing that takes a shadow", {}, false, false},
  };
  for (const Case& c : cases) {
    const auto other = fitShadowOver(c.points, light, kSize, 100);
    EXPECT_EQ(other.has_value(), c.fits) << c.what;
    if (other) {
      EXPECT_EQ(*other == *fit, c.same) << c.what;
    }
  }
}

TEST(ShadowRedraw, DrawsAgainOnlyWhereACasterMovedCameOrWent) {
  const ShadowFit fit = *fitShadowOver(floorCorners(20), slantedLight(), kSize, 100);
  LightInfo down;
  down.direction = {0, -1, 0};
  const ShadowFit otherLight = *fitShadowOver(floorCorners(20), down, kSize, 100);
  const Vec3 wallAt{-6, 1, -6}, ballAt{3, 1, 3}, ballTo{4, 1, 3};
  const std::vector<ShadowCaster> still = {caster(wallAt, 2, 0), caster(ballAt, 0.2f, 1)};
  std::vector<ShadowCaster> moved = still;
  moved[1] = caster(ballTo, 0.2f, 1);
  std::vector<ShadowCaster> added = still;
  added.push_back(caster(ballTo, 0.2f, 2));
  std::vector<ShadowCaster> everywhere;
  for (int i = 0; i < 40; ++i) everywhere.push_back(caster({float(i % 8) * 2.5f - 9, 1, float(i / 8) * 4 - 9}, 2, 3));

  struct Case {
    const char* what;
    ShadowFit fit;
    std::vector<ShadowCaster> casters;
    bool whole;
    std::vector<Vec3> drawn, kept;  // points whose texels are drawn again, and are not
  };
  // In order: each frame's casters against the frame before.
  const Case frames[] = {
      {"the first frame", fit, still, true, {}, {}},
      {"nothing moved", fit, still, false, {}, {wallAt, ballAt}},
      {"the ball moved", fit, moved, false, {ballAt, ballTo}, {wallAt}},
      {"the ball went", fit, {still[0]}, false, {ballTo}, {wallAt}},
      {"the ball came back", fit, still, false, {ballAt}, {wallAt}},
      {"a second ball came", fit, added, false, {ballTo}, {wallAt, ballAt}},
      {"the light turned", otherLight, added, true, {}, {}},
      {"casters moved all over the map", otherLight, everywhere, true, {}, {}},
  };
  ShadowRedraw redraw(kSize);
  for (const Case& c : frames) {
    const std::vector<TexelRect>& parts = redraw.update(c.fit, c.casters);
    if (c.whole) {
      ASSERT_EQ(parts.size(), 1u) << c.what;
      EXPECT_TRUE(redraw.whole(parts[0])) << c.what;
      continue;
    }
    for (const TexelRect& r : parts) EXPECT_FALSE(redraw.whole(r)) << c.what;
    for (const Vec3& p : c.drawn) EXPECT_TRUE(covers(parts, texelOf(c.fit, p))) << c.what;
    for (const Vec3& p : c.kept) EXPECT_FALSE(covers(parts, texelOf(c.fit, p))) << c.what;
    for (std::size_t i = 0; i < parts.size(); ++i)
      for (std::size_t j = i + 1; j < parts.size(); ++j)
        EXPECT_FALSE(parts[i].overlaps(parts[j])) << c.what << ": overlapping parts are drawn twice";
  }
  // After forget(), whatever the casters, all of it.
  redraw.forget();
  const std::vector<TexelRect>& parts = redraw.update(otherLight, everywhere);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_TRUE(redraw.whole(parts[0]));
}

// A caster thrown to NaN or far off the map (a broken physics step) still gives parts
// inside the map: its texels clip to the map's edges.
TEST(ShadowRedraw, ACasterWithANaNOrFarPositionClipsToTheMap) {
  const ShadowFit fit = *fitShadowOver(floorCorners(20), slantedLight(), kSize, 100);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Vec3 at[] = {{nan, 1, 0}, {1e30f, 1, -1e30f}, {0, 1, 0}};
  for (const Vec3& p : at) {
    ShadowRedraw redraw(kSize);
    redraw.update(fit, {caster({0, 1, 0}, 0.2f, 1)});
    for (const TexelRect& r : redraw.update(fit, {caster(p, 0.2f, 1)})) {
      EXPECT_TRUE(r.x0 >= 0 && r.y0 >= 0 && r.x1 <= kSize && r.y1 <= kSize) << p.x << "," << p.z;
      EXPECT_LE(r.x0, r.x1);
      EXPECT_LE(r.y0, r.y1);
    }
  }
}

}  // namespace
