/*
 * Builds a mesh by name the first time it is asked for, uploads it and measures its bounds, then
 * hands out the same object on later calls. The cache owns the meshes through unique_ptr, so
 * returned pointers stay valid while the map grows, for as long as the cache lives.
 */
#include "platform/sdl/gl/mesh_cache.h"

#include <algorithm>
#include <cstddef>

namespace eng {
namespace {

std::unique_ptr<GlMeshLevel> upload(const MeshData& data) {
  auto level = std::make_unique<GlMeshLevel>();
  level->vertices.create({{0, 3, offsetof(MeshVertex, position)},
                          {1, 3, offsetof(MeshVertex, normal)},
                          {2, 2, offsetof(MeshVertex, uv)}},
                         sizeof(MeshVertex), true);
  level->vertices.upload(data.vertices.data(), data.vertices.size() * sizeof(MeshVertex),
                         data.indices.data(), data.indices.size() * sizeof(std::uint32_t));
  level->indexCount = static_cast<GLsizei>(data.indices.size());
  return level;
}

void boundsOf(const MeshData& data, GlMesh& mesh) {
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (const MeshVertex& v : data.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  Bounds b{(lo + hi) * 0.5f, 0};
  // Measured from the box's centre to the farthest vertex; for the unit cube that is about 0.87,
  // half its diagonal.
  for (const MeshVertex& v : data.vertices) b.radius = std::max(b.radius, glm::length(v.position - b.centre));
  mesh.bounds = b;
  mesh.boxLo = lo;
  mesh.boxHi = hi;
}

}  // namespace

void GlMeshLevel::draw() const {
  vertices.bind();
  gl.DrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
}

const GlMesh* GlMeshCache::get(const std::string& name) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
  MeshData full, coarse;
  std::unique_ptr<GlMesh> mesh;
  if (buildPrimitive(name, MeshDetail::Full, full)) {
    mesh = std::make_unique<GlMesh>();
    mesh->full = upload(full);
    boundsOf(full, *mesh);
    buildPrimitive(name, MeshDetail::Coarse, coarse);
    // Without fewer indices there is no gain, so coarse stays null and level() falls back to full.
    if (coarse.indices.size() < full.indices.size()) mesh->coarse = upload(coarse);
  } else if (log_) {
    log_("renderer: no mesh named \"" + name + "\"; it is not drawn");
  }
  // An unknown name is stored as null too, so the next call finds it above and does not log again.
  return meshes_.emplace(name, std::move(mesh)).first->second.get();
}

}  // namespace eng
