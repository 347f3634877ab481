/*
 * Checks the primitive meshes and the view frustum by their numbers alone, without opening a
 * window. One table of extents drives both the size test and the winding test, so a shape added to
 * it goes through both. The frustum tests use a simple projection and transform whose results can
 * be worked out by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/gl/frustum.h"
#include "platform/sdl/gl/mesh_builder.h"

namespace {

using namespace eng;

// The box a primitive fills in its own space before any scaling, with `name` as the key passed to
// buildPrimitive.
struct Extent {
  const char* name;
  glm::vec3 lo, hi;
};

// The unit sizes the scenes scale from.
const Extent kExtents[] = {
    {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"capsule", {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
    {"plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
    {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    {"torus", {-0.54f, -0.04f, -0.54f}, {0.54f, 0.04f, 0.54f}},
    {"net", {-0.5f, -0.8f, -0.5f}, {0.5f, 0.f, 0.5f}},
};

TEST(MeshBuilderTest, EveryPrimitiveHasItsUnitSizeAtBothDetails) {
  for (const Extent& e : kExtents)
    for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse}) {
      MeshData m;
      ASSERT_TRUE(buildPrimitive(e.name, detail, m)) << e.name;
      ASSERT_FALSE(m.indices.empty()) << e.name;
      // Starts inside out, so the first vertex sets both corners.
      glm::vec3 lo(1e9f), hi(-1e9f);
      for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f) << e.name;
      }
      for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lo[i], e.lo[i], 2e-3f) << e.name << " axis " << i;
        EXPECT_NEAR(hi[i], e.hi[i], 2e-3f) << e.name << " axis " << i;
      }
      // An index equal to the vertex count would already read past the end.
      for (std::uint32_t idx : m.indices) ASSERT_LT(idx, m.vertices.size()) << e.name;
    }
}

// Faces must agree with their normals, or culling would drop the visible side.
TEST(MeshBuilderTest, TrianglesFaceTheirNormals) {
  for (const Extent& e : kExtents) {
    MeshData m;
    buildPrimitive(e.name, MeshDetail::Full, m);
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
      const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                       &c = m.vertices[m.indices[i + 2]];
      // The cross product points to the side given by the vertex order. Summing the three normals
      // allows for curved surfaces, and zero passes so that a triangle without area does not fail.
      const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      EXPECT_GE(glm::dot(face, a.normal + b.normal + c.normal), 0.f) << e.name << " triangle " << i / 3;
    }
  }
}

TEST(MeshBuilderTest, FacingAndWrapping) {
  MeshData plane, quad, net, sphere;
  buildPrimitive("plane", MeshDetail::Full, plane);
  buildPrimitive("quad", MeshDetail::Full, quad);
  buildPrimitive("net", MeshDetail::Full, net);
  buildPrimitive("sphere", MeshDetail::Full, sphere);
  EXPECT_EQ(plane.vertices[0].normal, glm::vec3(0, 1, 0));
  EXPECT_EQ(quad.vertices[0].normal, glm::vec3(0, 0, -1)) << "towards a camera looking along +z";
  // Both sides of the net: as many normals point out as in.
  int out = 0, in = 0;
  // Compares each normal with the horizontal direction from the net's axis to the vertex; a dot
  // product of exactly 0 counts as inward.
  for (const MeshVertex& v : net.vertices) (glm::dot(v.normal, glm::vec3(v.position.x, 0, v.position.z)) > 0 ? out : in)++;
  EXPECT_EQ(out, in);
  // The ball texture wraps once around and once from pole to pole.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : sphere.vertices) {
    lo = glm::min(lo, v.uv);
    hi = glm::max(hi, v.uv);
  }
  EXPECT_EQ(lo, glm::vec2(0, 0));
  EXPECT_EQ(hi, glm::vec2(1, 1));
}

TEST(MeshBuilderTest, CoarseRoundMeshesHaveFewerTrianglesAndUnknownNamesFail) {
  for (const char* name : {"sphere", "capsule", "cylinder", "torus"}) {
    MeshData full, coarse;
    buildPrimitive(name, MeshDetail::Full, full);
    buildPrimitive(name, MeshDetail::Coarse, coarse);
    // Coarse must save at least half: a full mesh of 600 indices would allow 300 at most.
    EXPECT_LE(coarse.indices.size() * 2, full.indices.size()) << name;
  }
  MeshData m;
  EXPECT_FALSE(buildPrimitive("teapot", MeshDetail::Full, m));
}

TEST(FrustumTest, KeepsWhatTheCameraCanSee) {
  // A camera at the origin looking along +z, 90 degrees wide, 1..100 m.
  const Mat4 vp = glm::perspectiveLH_NO(glm::radians(90.f), 1.f, 1.f, 100.f);
  const Frustum f = Frustum::of(vp);
  struct Case {
    Vec3 centre;
    float radius;
    bool seen;
  };
  // At z = 10 the side planes lie at x = ±10, sloping at 45 degrees. A centre at x = 10.4 is 0.4 /
  // √2, about 0.28, outside, so radius 0.5 still touches; y = -12 is about 1.41 outside, too far
  // for radius 1. The sphere at z = -0.5 is 1.5 short of the near plane, and its radius of 2
  // reaches across.
  const Case cases[] = {
      {{0, 0, 10}, 0.5f, true},    {{0, 0, -10}, 0.5f, false}, {{0, 0, -0.5f}, 2.f, true},
      {{30, 0, 10}, 0.5f, false},  {{10.4f, 0, 10}, 0.5f, true}, {{0, 0, 150}, 1.f, false},
      {{0, -12, 10}, 1.f, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f.touches(c.centre, c.radius), c.seen) << c.centre.x << ", " << c.centre.y << ", " << c.centre.z;
}

TEST(FrustumTest, BoundsFollowTheModelMatrix) {
  const Bounds unit{{0, -0.4f, 0}, 0.6f};
  // The radius grows by the largest scale, 0.6 * 3 = 1.8, so the sphere still encloses a mesh
  // stretched unevenly. The centre's y is scaled to -1.2, turned to +1.2 by the half turn about z,
  // and then moved up by 2.
  const Bounds b = unit.transformed(trs({1, 2, 3}, quatFromEuler({0, 0, 180}), {2, 3, 1}));
  EXPECT_NEAR(b.radius, 1.8f, 1e-5f);
  EXPECT_NEAR(b.centre.x, 1.f, 1e-5f);
  EXPECT_NEAR(b.centre.y, 2.f + 1.2f, 1e-5f) << "turned upside down";
  EXPECT_NEAR(b.centre.z, 3.f, 1e-5f);
}

}  // namespace
