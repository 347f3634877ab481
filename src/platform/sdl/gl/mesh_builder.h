#pragma once
// The built-in meshes, generated on the CPU in unit sizes; scenes scale them.
//   cube      1 x 1 x 1, centred
//   sphere    radius 0.5, equirectangular UVs
//   cylinder  radius 0.5, height 1, along y
//   capsule   radius 0.5, height 2, along y
//   plane     1 x 1 in xz, facing +y
//   quad      1 x 1 in xy, facing -z (towards a camera that looks along +z)
//   torus     ring in xz: major radius 0.5, minor radius 0.04
//   net       open tube from radius 0.5 at y = 0 to 0.3 at y = -0.8, both sides, tiled UVs
// Every triangle is wound so that its geometric normal agrees with its vertex normals.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};

// Coarse meshes stand in where detail cannot be seen: small on screen, or in the
// light's depth map. Flat meshes are the same at both levels.
enum class MeshDetail { Full, Coarse };

// False for a name that is not built in.
bool buildPrimitive(std::string_view name, MeshDetail detail, MeshData& out);

}  // namespace eng
