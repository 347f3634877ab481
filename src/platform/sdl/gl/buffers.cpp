/*
 * Wraps one vertex array with its vertex buffer and optional index buffer. create() has to run
 * first, because upload() and stream() fill the buffers it generates. The destructor deletes the
 * names that are not zero, so an object that was not created makes no GL calls.
 */
#include "platform/sdl/gl/buffers.h"

namespace eng {

void GlVertexArray::create(std::initializer_list<VertexAttrib> attribs, std::size_t stride,
                           bool indexed) {
  gl.GenVertexArrays(1, &vao_);
  gl.GenBuffers(1, &vbo_);
  gl.BindVertexArray(vao_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The index buffer binding and the attribute pointers are stored in the bound vertex array, so
  // bind() alone brings them back.
  if (indexed) {
    gl.GenBuffers(1, &ibo_);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  }
  for (const VertexAttrib& a : attribs) {
    gl.EnableVertexAttribArray(a.location);
    gl.VertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE,
                           static_cast<GLsizei>(stride), reinterpret_cast<const void*>(a.offset));
  }
  gl.BindVertexArray(0);
}

void GlVertexArray::upload(const void* vertices, std::size_t vertexBytes, const void* indices,
                           std::size_t indexBytes) {
  gl.BindVertexArray(vao_);
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
  if (ibo_ && indices)
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices,
                  GL_STATIC_DRAW);
  gl.BindVertexArray(0);
}

void GlVertexArray::stream(const void* vertices, std::size_t bytes) {
  gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (bytes > capacity_) {
    // Half as much again is reserved: 1000 bytes allocate 1500, and later frames up to that size
    // reuse them.
    capacity_ = bytes + bytes / 2;
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
}

GlVertexArray::~GlVertexArray() {
  if (ibo_) gl.DeleteBuffers(1, &ibo_);
  if (vbo_) gl.DeleteBuffers(1, &vbo_);
  if (vao_) gl.DeleteVertexArrays(1, &vao_);
}

}  // namespace eng
