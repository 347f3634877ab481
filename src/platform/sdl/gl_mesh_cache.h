#pragma once
// GPU copies of the meshes, made on first use and kept for the renderer's lifetime.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/sdl/gl_buffers.h"
#include "platform/sdl/log_sink.h"

namespace eng {

struct GlMesh {
  GlVertexArray vertices;
  GLsizei indexCount = 0;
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
