#include "platform/sdl/gl/shadow_map.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/gtc/type_ptr.hpp>

namespace eng {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";
// Only depth is wanted, and the rasteriser writes that without any fragment output.
const char* kFragment = "void main() {}\n";

// Casters up to this far behind the fitted region (towards the light) still cast.
constexpr float kReachBack = 40.f;
// The map's side until a frame of a scene needs it whole: a power of two, as the whole
// map's is, which a software GL's code for sampling it depends on.
constexpr int kFirstSide = 16;

}  // namespace

ShadowFit fitShadow(const CameraView& camera, float aspect, const LightInfo& light, float distance,
                    int mapSize) {
  const Vec3 f = camera.rotation * Vec3(0, 0, 1), r = camera.rotation * Vec3(1, 0, 0),
             u = camera.rotation * Vec3(0, 1, 0);
  const float tanY = std::tan(glm::radians(camera.fovY) * 0.5f), tanX = tanY * aspect;
  // Near and far ends of the shadowed slice. The outer max keeps the slice from collapsing or
  // inverting when distance is below nearZ.
  const float depths[2] = {camera.nearZ, std::max(camera.nearZ + 0.01f, std::min(camera.farZ, distance))};
  Vec3 corners[8];
  Vec3 centre(0);
  // The index encodes the corner: i / 4 picks the near or far end, bit 0 right, bit 1 up. So i = 6
  // is the far, left, top corner.
  for (int i = 0; i < 8; ++i) {
    const float d = depths[i / 4];
    corners[i] = camera.position + f * d + r * (tanX * d * ((i & 1) ? 1.f : -1.f)) +
                 u * (tanY * d * ((i & 2) ? 1.f : -1.f));
    centre += corners[i] / 8.f;
  }
  // A sphere around the corners, unlike a tight box, needs the same size whichever way the camera
  // turns.
  float radius = 0;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  radius = std::ceil(radius);  // whole metres keep the texel size steady as the camera turns

  Vec3 dir = light.direction;
  dir = glm::length(dir) > 1e-6f ? glm::normalize(dir) : Vec3(0, -1, 0);
  // An up vector nearly parallel to the light would leave lookAt without a usable sideways axis.
  const Vec3 up = std::abs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  const Mat4 view = glm::lookAtLH(centre - dir * (radius + kReachBack), centre, up);
  // The eye sits radius + kReachBack from the centre and the range ends at the sphere's far side.
  // For radius 14 the eye is 54 m back and the far plane at 54 + 14 = 68 m.
  Mat4 proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.f, 2 * radius + kReachBack);

  // Move in whole texels only, so shadow edges do not crawl while the camera moves.
  const Vec4 origin = proj * view * Vec4(0, 0, 0, 1) * (static_cast<float>(mapSize) * 0.5f);
  // If the world origin lands at texel 51.4, it is moved by -0.4 texel, which is -0.4 * 2 / 1024
  // in clip units on a 1024 map. Orthographic w is 1, so adding this to the translation column
  // shifts everything equally.
  const Vec2 snap = (glm::round(Vec2(origin)) - Vec2(origin)) * (2.f / static_cast<float>(mapSize));
  proj[3][0] += snap.x;
  proj[3][1] += snap.y;
  return {proj * view, 2 * radius / static_cast<float>(mapSize)};
}

GlShadowMap::GlShadowMap(bool gles, int size, bool sixteenBits) : size_(size), sixteenBits_(sixteenBits) {
  program_.begin(gles, "shadow", kVertex, kFragment);
  gl.GenTextures(1, &depth_);
  gl.BindTexture(GL_TEXTURE_2D, depth_);
  store(std::min(size, kFirstSide));
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl.GenFramebuffers(1, &fbo_);
  gl.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;
  gl.DrawBuffers(1, &none);
  gl.ReadBuffer(GL_NONE);
  const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
  gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) throw std::runtime_error("shadow map framebuffer incomplete");
}

void GlShadowMap::store(int side) {
  side_ = side;
  // 16 bits a texel: over the light's depth range (the fitted court, tens of metres) a step
  // is a millimetre or so, well under the offset that keeps a surface out of its own
  // shadow; half the memory of 24 bits, which are stored in 32.
  if (sixteenBits_)
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                  nullptr);
  else
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                  nullptr);
}

bool GlShadowMap::grow() {
  if (side_ == size_) return false;
  gl.BindTexture(GL_TEXTURE_2D, depth_);
  store(size_);
  gl.BindTexture(GL_TEXTURE_2D, 0);
  return true;
}

void GlShadowMap::shrink() {
  if (side_ == std::min(size_, kFirstSide)) return;
  gl.BindTexture(GL_TEXTURE_2D, depth_);
  store(std::min(size_, kFirstSide));
  gl.BindTexture(GL_TEXTURE_2D, 0);
}

void GlShadowMap::finish() {
  // Uniform locations exist only once the program is linked, so the lookup follows end().
  program_.end();
  uMvp_ = program_.uniform("uMvp");
}

GlShadowMap::~GlShadowMap() {
  gl.DeleteFramebuffers(1, &fbo_);
  gl.DeleteTextures(1, &depth_);
}

void GlShadowMap::begin() {
  // The map is drawn whole or in the parts that clear() names, whatever the caller
  // scissors (the warm-up draws into a corner of its target).
  GLint scissored = 0;
  gl.GetIntegerv(GL_SCISSOR_TEST, &scissored);
  scissored_ = scissored != 0;
  gl.GetIntegerv(GL_SCISSOR_BOX, scissorBox_.data());
  gl.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl.Viewport(0, 0, size_, size_);
  gl.Enable(GL_DEPTH_TEST);
  // Set here, not left from the scene's last frame: the warm-up's draw must match.
  gl.DepthFunc(GL_LEQUAL);
  gl.DepthMask(GL_TRUE);
  // Both faces cast: planes and quads are one-sided.
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_POLYGON_OFFSET_FILL);
  gl.PolygonOffset(1.5f, 3.f);
  gl.UseProgram(program_.id());
}

void GlShadowMap::clear(const TexelRect& r, bool whole) {
  // A software GL may clear a part of a target by drawing into it, which needs code of its
  // own: the first whole drawing (in the warm-up) has it made, not the first frame that
  // moves a caster.
  if (whole && !clearedPart_) clear({0, 0, 1, 1}, false);
  clearedPart_ = clearedPart_ || !whole;
  if (whole) {
    gl.Disable(GL_SCISSOR_TEST);
  } else {
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  }
  gl.Clear(GL_DEPTH_BUFFER_BIT);
}

void GlShadowMap::end() {
  if (scissored_) {
    gl.Enable(GL_SCISSOR_TEST);
  } else {
    gl.Disable(GL_SCISSOR_TEST);
  }
  gl.Scissor(scissorBox_[0], scissorBox_[1], scissorBox_[2], scissorBox_[3]);
  gl.Disable(GL_POLYGON_OFFSET_FILL);
}

void GlShadowMap::caster(const Mat4& lightMvp) const {
  // Writes to the program in use, so begin() must have come first.
  gl.UniformMatrix4fv(uMvp_, 1, GL_FALSE, glm::value_ptr(lightMvp));
}

}  // namespace eng
