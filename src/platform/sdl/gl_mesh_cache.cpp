/*
 * Builds a named primitive on the CPU, uploads it and keeps the result by name, so later calls are
 * a single lookup. Failures are kept too.
 */
#include "platform/sdl/gl_mesh_cache.h"

#include <cstddef>

#include "platform/sdl/mesh_builder.h"

namespace eng {

const GlMesh* GlMeshCache::get(const std::string& name) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
  MeshData data;
  std::unique_ptr<GlMesh> mesh;
  if (buildPrimitive(name, data)) {
    mesh = std::make_unique<GlMesh>();
    // Attribute number, float count and byte offset; these have to agree with MeshVertex and the
    // shaders' inputs.
    mesh->vertices.create({{0, 3, offsetof(MeshVertex, position)},
                           {1, 3, offsetof(MeshVertex, normal)},
                           {2, 2, offsetof(MeshVertex, uv)}},
                          sizeof(MeshVertex), true);
    mesh->vertices.upload(data.vertices.data(), data.vertices.size() * sizeof(MeshVertex),
                          data.indices.data(), data.indices.size() * sizeof(std::uint32_t));
    mesh->indexCount = static_cast<GLsizei>(data.indices.size());
  } else if (log_) {
    log_("renderer: no mesh named \"" + name + "\"; it is not drawn");
  }
  // An unknown name stores null, which stops a second build attempt and log line. Returned
  // pointers survive a rehash, since the map moves only the owning pointers.
  return meshes_.emplace(name, std::move(mesh)).first->second.get();
}

}  // namespace eng
