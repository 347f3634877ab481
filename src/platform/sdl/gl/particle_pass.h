#pragma once
// Particles as soft round billboards facing the camera: blended ones (foam) first, then
// additive ones (fire), both tested against the scene's depth without writing it.
#include <vector>

#include "platform/render/frame.h"
#include "platform/sdl/gl/buffers.h"
#include "platform/sdl/gl/program.h"

namespace eng {

class GlParticlePass {
 public:
  // The shader and the disc texture are made by startShaders() and finishShaders() (the
  // renderer does so before the first frame), or else on the first frame with particles.
  explicit GlParticlePass(bool gles);
  void startShaders();
  void finishShaders();
  bool shadersReady() const { return ready_; }
  ~GlParticlePass();
  GlParticlePass(const GlParticlePass&) = delete;
  GlParticlePass& operator=(const GlParticlePass&) = delete;

  // The frame's billboards, built on the CPU; then drawn into the bound target.
  void gather(const std::vector<ParticleDraw>& particles, const CameraView& camera);
  void draw(const Mat4& viewProj, GLuint sampler);

 private:
  struct Vertex {
    glm::vec3 pos;
    glm::vec2 uv;
    glm::vec4 color;
  };
  void billboard(const ParticleDraw& p, glm::vec3 right, glm::vec3 up);

  bool gles_;
  GlProgram program_;
  bool started_ = false, ready_ = false;
  GLint uViewProj_ = -1;
  GLuint disc_ = 0;
  GlVertexArray vertices_;
  std::vector<Vertex> verts_;
  GLsizei blended_ = 0;  // the blended ones come first in verts_
};

}  // namespace eng
