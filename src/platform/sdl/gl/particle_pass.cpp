/*
 * Draws particles as flat quads in two groups that share one vertex buffer. gather() builds the
 * quads without touching GL and notes where the second group starts; draw() streams them and makes
 * at most two draw calls. The shader and the disc texture can be prepared ahead; otherwise the
 * first draw() that has particles finishes them.
 */
#include "platform/sdl/gl/particle_pass.h"

#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/sdl/gl/texture_cache.h"

namespace eng {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor.rgb, vColor.a * texture(uTex, vUv).r);
}
)";

constexpr int kDiscSize = 64;

}  // namespace

GlParticlePass::GlParticlePass(bool gles) : gles_(gles) {}

void GlParticlePass::startShaders() {
  if (started_) return;
  started_ = true;
  program_.begin(gles_, "particles", kVertex, kFragment);
}

void GlParticlePass::finishShaders() {
  if (ready_) return;
  startShaders();
  ready_ = true;
  program_.end();
  uViewProj_ = program_.uniform("uViewProj");
  gl.UseProgram(program_.id());
  gl.Uniform1i(program_.uniform("uTex"), 0);
  vertices_.create({{0, 3, offsetof(Vertex, pos)}, {1, 2, offsetof(Vertex, uv)},
                    {2, 4, offsetof(Vertex, color)}},
                   sizeof(Vertex), false);
  // A disc that fades out towards its rim.
  std::vector<unsigned char> disc(kDiscSize * kDiscSize);
  for (int y = 0; y < kDiscSize; ++y)
    for (int x = 0; x < kDiscSize; ++x) {
      // Pixel centres are mapped to -1..1: column 0 gives about -0.98, column 31 about -0.02.
      const float dx = (static_cast<float>(x) + 0.5f) / kDiscSize * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f) / kDiscSize * 2 - 1;
      const float f = clamp01(1.f - std::sqrt(dx * dx + dy * dy));
      // A smoothstep of f, so the fade is level at both centre and rim: f = 0.5 gives 127, and the
      // corners, which lie beyond the rim, are 0.
      disc[static_cast<std::size_t>(y * kDiscSize + x)] = static_cast<unsigned char>(255.f * f * f * (3 - 2 * f));
    }
  disc_ = uploadTexture(disc.data(), kDiscSize, kDiscSize, true, true);
}

// Deletes through GL, so the pass has to go before the context does.
GlParticlePass::~GlParticlePass() {
  if (disc_) gl.DeleteTextures(1, &disc_);
}

void GlParticlePass::billboard(const ParticleDraw& p, glm::vec3 right, glm::vec3 up) {
  const glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
  const glm::vec4 c{p.color.r, p.color.g, p.color.b, p.color.a};
  const Vertex a{p.position - r - u, {0, 0}, c}, b{p.position + r - u, {1, 0}, c};
  const Vertex d{p.position + r + u, {1, 1}, c}, e{p.position - r + u, {0, 1}, c};
  verts_.insert(verts_.end(), {a, b, d, a, d, e});
}

void GlParticlePass::gather(const std::vector<ParticleDraw>& particles, const CameraView& camera) {
  verts_.clear();
  if (particles.empty()) return;
  // One pair of axes serves all particles, so the quads lie parallel to the image plane instead of
  // each turning towards the eye.
  const glm::vec3 right = camera.rotation * glm::vec3(1, 0, 0);
  const glm::vec3 up = camera.rotation * glm::vec3(0, 1, 0);
  for (const ParticleDraw& p : particles)
    if (!p.additive) billboard(p, right, up);
  // An empty list returns before this and leaves the old count; draw() does not read it then, as
  // it returns on empty verts_ too.
  blended_ = static_cast<GLsizei>(verts_.size());
  for (const ParticleDraw& p : particles)
    if (p.additive) billboard(p, right, up);
}

void GlParticlePass::draw(const Mat4& viewProj, GLuint sampler) {
  if (verts_.empty()) return;
  finishShaders();
  const GLsizei blended = blended_;
  const auto total = static_cast<GLsizei>(verts_.size());

  gl.UseProgram(program_.id());
  gl.UniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
  vertices_.bind();
  vertices_.stream(verts_.data(), verts_.size() * sizeof(Vertex));
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindTexture(GL_TEXTURE_2D, disc_);
  gl.BindSampler(0, sampler);
  // Set here, not left from the scene's pass: a warm-up part may draw particles alone.
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  // No depth writes, or the transparent corners of a near particle would cut holes in those drawn
  // after it.
  gl.DepthMask(GL_FALSE);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  if (blended > 0) {
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.DrawArrays(GL_TRIANGLES, 0, blended);
  }
  if (total > blended) {
    // Additive particles only brighten, so their order among themselves does not matter, but they
    // come after the blended ones, which would otherwise cover them.
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
    gl.DrawArrays(GL_TRIANGLES, blended, total - blended);
  }
  gl.Disable(GL_BLEND);
  // Depth writes must be back on, since the mask also blocks clearing the depth buffer.
  gl.DepthMask(GL_TRUE);
  gl.BindSampler(0, 0);
}

}  // namespace eng
