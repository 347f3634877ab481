#pragma once
// Vertex arrays: a fixed mesh uploaded once, and a stream refilled every frame whose
// GL buffer only grows, so steady frames allocate nothing.
#include <cstddef>
#include <initializer_list>

#include "platform/sdl/gl/api.h"

namespace eng {

struct VertexAttrib {
  GLuint location;
  GLint components;  // floats
  std::size_t offset;
};

class GlVertexArray {
 public:
  GlVertexArray() = default;
  ~GlVertexArray();
  GlVertexArray(const GlVertexArray&) = delete;
  GlVertexArray& operator=(const GlVertexArray&) = delete;

  // Creates the array with one interleaved float buffer (and an index buffer if asked).
  void create(std::initializer_list<VertexAttrib> attribs, std::size_t stride, bool indexed);
  // Static contents.
  void upload(const void* vertices, std::size_t vertexBytes, const void* indices = nullptr,
              std::size_t indexBytes = 0);
  // Per-frame contents: reuses the buffer's storage while it is large enough.
  void stream(const void* vertices, std::size_t bytes);
  void bind() const { gl.BindVertexArray(vao_); }

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace eng
