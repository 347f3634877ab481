/*
 * Looks a name up in a table of builders and lets the match append vertices and indices to a mesh
 * in memory. Curved shapes and the two flat sheets sample a function of (u, v) over a grid, the
 * cube is put together from separate faces, and the cylinder adds two discs to its grid. By either
 * route the indices come from triangle(), which picks the winding from the stored normals, so
 * vertices must be pushed before the triangles that use them.
 */
#include "platform/sdl/gl/mesh_builder.h"

#include <cmath>
#include <utility>

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
using glm::vec2;
using glm::vec3;

std::uint32_t vertex(MeshData& m, vec3 p, vec3 n, vec2 uv) {
  m.vertices.push_back({p, n, uv});
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Orders the corners so that the face's geometric normal points where its normals do.
void triangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // The plane's first triangle runs (-0.5, 0, -0.5), (0.5, 0, -0.5), (0.5, 0, 0.5): the cross
  // product is (0, -1, 0) against normals of +y, so b and c are swapped. A zero-area triangle, as
  // at a sphere's pole, has no direction to correct and is still added.
  const MeshVertex &va = m.vertices[a], &vb = m.vertices[b], &vc = m.vertices[c];
  const vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.f) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// The corners must follow the outline, either way round, because the split runs along the diagonal
// a-c.
void quad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  triangle(m, a, b, c);
  triangle(m, a, c, d);
}

// A grid of (cols + 1) x (rows + 1) vertices from a surface function f(u, v) -> {p, n}.
template <typename F>
void surface(MeshData& m, int cols, int rows, vec2 uvScale, F f) {
  // Taken before any vertex is pushed, so that a second surface in the same mesh, as in net(),
  // indexes its own grid.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      const float u = static_cast<float>(c) / static_cast<float>(cols);
      const float v = static_cast<float>(r) / static_cast<float>(rows);
      const auto [p, n] = f(u, v);
      vertex(m, p, n, vec2(u, v) * uvScale);
    }
  // Vertices lie row by row, cols + 1 to a row: with 32 columns the stride is 33, and cell (r 1, c
  // 2) starts at base + 35.
  const auto stride = static_cast<std::uint32_t>(cols + 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const std::uint32_t i = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
      quad(m, i, i + 1, i + stride + 1, i + stride);
    }
}

struct PN {
  vec3 p, n;
};

// A flat square face: centre, outward normal, and the two half-edges.
void face(MeshData& m, vec3 centre, vec3 n, vec3 du, vec3 dv) {
  const std::uint32_t a = vertex(m, centre - du - dv, n, {0, 0});
  const std::uint32_t b = vertex(m, centre + du - dv, n, {1, 0});
  const std::uint32_t c = vertex(m, centre + du + dv, n, {1, 1});
  const std::uint32_t d = vertex(m, centre - du + dv, n, {0, 1});
  quad(m, a, b, c, d);
}

// A flat disc at height y facing ny (+1 or -1).
void disc(MeshData& m, float y, float ny, float radius, int segments) {
  const std::uint32_t centre = vertex(m, {0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
  const auto first = static_cast<std::uint32_t>(m.vertices.size());
  // One rim vertex more than there are segments: the last repeats the first position, so the
  // triangles below can use i + 1 without wrapping.
  for (int i = 0; i <= segments; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
    vertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0},
           {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  for (int i = 0; i < segments; ++i)
    triangle(m, centre, first + static_cast<std::uint32_t>(i), first + static_cast<std::uint32_t>(i) + 1);
}

vec3 around(float u) { return {std::cos(2 * kPi * u), 0, std::sin(2 * kPi * u)}; }

void cube(MeshData& m, int) {
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.f, 1.f}) {
      vec3 n(0), du(0), dv(0);
      n[axis] = s;
      // The other two axes span the face. Each face has four vertices of its own, 24 in all,
      // because a shared corner could hold only one normal.
      du[(axis + 1) % 3] = 0.5f;
      dv[(axis + 2) % 3] = 0.5f;
      face(m, n * 0.5f, n, du, dv);
    }
}

// Latitude v from the bottom (0) to the top (1); the seam repeats its column for the UVs.
PN spherePoint(float u, float v, float r, float yOffset) {
  const float lat = (v - 0.5f) * kPi;
  // The horizontal unit vector shrinks by cos(lat) as y grows by sin(lat), so n keeps length 1 and
  // serves as both the normal and the direction from the centre.
  const vec3 n = around(u) * std::cos(lat) + vec3(0, std::sin(lat), 0);
  return {n * r + vec3(0, yOffset, 0), n};
}

void sphere(MeshData& m, int segments) {
  surface(m, segments, segments / 2, {1, 1}, [](float u, float v) { return spherePoint(u, v, 0.5f, 0); });
}

void cylinder(MeshData& m, int segments) {
  surface(m, segments, 1, {1, 1}, [](float u, float v) {
    const vec3 n = around(u);
    return PN{n * 0.5f + vec3(0, v - 0.5f, 0), n};
  });
  // The discs bring their own rim vertices: the wall's normals point sideways there, and sharing
  // them would smooth the sharp edge.
  disc(m, 0.5f, 1, 0.5f, segments);
  disc(m, -0.5f, -1, 0.5f, segments);
}

void capsule(MeshData& m, int segments) {
  // Lower cap, straight middle, upper cap: one grid, so the seams share vertices.
  const int capRows = segments / 4;
  // With 32 segments capRows is 8 and there are 17 rows of cells: grid rows 0 to 8 form the lower
  // cap, 9 to 17 the upper one, and the single band between rows 8 and 9 is the straight middle.
  surface(m, segments, 2 * capRows + 1, {1, 1}, [capRows](float u, float v) {
    const auto caps = static_cast<float>(capRows);
    const float row = v * (2 * caps + 1);
    if (row <= caps) return spherePoint(u, 0.5f * row / caps, 0.5f, -0.5f);
    if (row >= caps + 1) return spherePoint(u, 0.5f + 0.5f * (row - caps - 1) / caps, 0.5f, 0.5f);
    // Grid rows meet this case only when rounding puts them just inside the middle; it gives the
    // same ring there, y = -0.5 at row 8 and 0.5 at row 9, so the surface stays closed.
    const vec3 n = around(u);
    return PN{n * 0.5f + vec3(0, row - caps - 0.5f, 0), n};
  });
}

void plane(MeshData& m, int) {
  surface(m, 1, 1, {1, 1}, [](float u, float v) { return PN{{u - 0.5f, 0, v - 0.5f}, {0, 1, 0}}; });
}

void quadMesh(MeshData& m, int) {
  surface(m, 1, 1, {1, 1}, [](float u, float v) { return PN{{u - 0.5f, v - 0.5f, 0}, {0, 0, -1}}; });
}

void torus(MeshData& m, int segments) {
  surface(m, segments * 3 / 2, segments / 3 + 2, {1, 1}, [](float u, float v) {
    const vec3 out = around(u);
    const float a = 2 * kPi * v;
    const vec3 n = out * std::cos(a) + vec3(0, std::sin(a), 0);
    return PN{out * 0.5f + n * 0.04f, n};
  });
}

void net(MeshData& m, int) {
  // The tube narrows downwards, so the wall's outward normal leans down.
  const float slope = (0.5f - 0.3f) / 0.8f;
  // The second pass repeats the wall with its normals reversed, which makes triangle() reverse the
  // winding too, so the net is visible from inside with back faces culled.
  for (float side : {1.f, -1.f})
    surface(m, 24, 6, {12, 3}, [side, slope](float u, float v) {
      const vec3 out = around(u);
      const vec3 n = glm::normalize(out - vec3(0, slope, 0)) * side;
      return PN{out * (0.5f - 0.2f * v) + vec3(0, -0.8f * v, 0), n};
    });
}

struct Primitive {
  std::string_view name;
  void (*build)(MeshData&, int segments);  // around the y axis
};

constexpr Primitive kPrimitives[] = {
    {"cube", cube},     {"sphere", sphere}, {"cylinder", cylinder}, {"capsule", capsule},
    {"plane", plane},   {"quad", quadMesh}, {"torus", torus},       {"net", net},
};

}  // namespace

// A match replaces whatever out held; an unknown name leaves it untouched.
bool buildPrimitive(std::string_view name, MeshDetail detail, MeshData& out) {
  for (const Primitive& p : kPrimitives)
    if (p.name == name) {
      out = {};
      p.build(out, detail == MeshDetail::Full ? 32 : 16);
      return true;
    }
  return false;
}

}  // namespace eng
