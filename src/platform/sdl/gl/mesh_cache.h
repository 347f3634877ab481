#pragma once
// GPU copies of the meshes, made on first use and kept for the renderer's lifetime.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/sdl/gl/frustum.h"
#include "platform/sdl/gl/buffers.h"
#include "platform/sdl/log_sink.h"
#include "platform/sdl/gl/mesh_builder.h"

namespace eng {

struct GlMeshLevel {
  GlVertexArray vertices;
  GLsizei indexCount = 0;
  void draw() const;
};

struct GlMesh {
  std::unique_ptr<GlMeshLevel> full, coarse;  // coarse is null where it would be the same
  Bounds bounds;
  Vec3 boxLo{0}, boxHi{0};  // the box around its vertices, in its own space
  const GlMeshLevel& level(MeshDetail d) const {
    return d == MeshDetail::Coarse && coarse ? *coarse : *full;
  }
};

class GlMeshCache {
 public:
  explicit GlMeshCache(LogSink log) : log_(std::move(log)) {}
  // Null for a name that is not a mesh; that is logged once.
  const GlMesh* get(const std::string& name);

 private:
  LogSink log_;
  std::unordered_map<std::string, std::unique_ptr<GlMesh>> meshes_;
};

}  // namespace eng
