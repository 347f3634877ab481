/*
 * Turns a frame's meshes into GL draws, in three steps that must run in order on the same frame.
 * gather() culls and sorts the meshes into an opaque and a blended list, and notes shadow casters
 * and the corners of shadow receivers. prepare() finishes the shaders, fits the light's view to
 * those receivers or to the camera, and redraws the parts of the shadow map that need it. draw()
 * then sets what a whole program shares and issues both lists. The lists point into the frame,
 * which must outlive draw().
 */
#include "platform/sdl/gl/scene_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace eng {
namespace {

// Texture unit of the light's map; unit 0 holds each item's own image.
constexpr int kShadowUnit = 1;
// Meshes whose bounding sphere is smaller on screen than this radius use the coarse level.
constexpr float kCoarseBelowPixels = 24.f;
// The light's map covers the surfaces that take shadows while they span no more than this
// many times the shadow distance; beyond, it follows the camera and is drawn every frame.
constexpr float kFixedMapUpTo = 4.f;

}  // namespace

// The inverse of the camera's placement: move by minus its position, then undo its unit rotation
// with the conjugate. An unrotated camera at (0, 0, -10) sees the world's origin at (0, 0, 10), in
// front of it.
Mat4 cameraView(const CameraView& camera) {
  return glm::mat4_cast(glm::conjugate(camera.rotation)) * glm::translate(Mat4(1), -camera.position);
}

// Left-handed with +z ahead, and depth from -1 to 1 as GL clips by default; fovY is in degrees.
Mat4 cameraProjection(const CameraView& camera, float aspect) {
  return glm::perspectiveLH_NO(glm::radians(camera.fovY), aspect, camera.nearZ, camera.farZ);
}

GlScenePass::GlScenePass(bool gles, GlMeshCache& meshes, GlTextureCache& textures, int shadowSize,
                         float shadowDistance)
    : meshes_(meshes),
      textures_(textures),
      gles_(gles),
      shadowSize_(shadowSize),
      shadowDistance_(shadowDistance),
      redraw_(shadowSize) {
  opaque_.reserve(256);
  blended_.reserve(64);
}

// Only the first call does anything. The shadow map is made first, because the programs are told
// whether there is one. An early call is optional: finishShaders() makes it if needed.
void GlScenePass::startShaders() {
  if (started_) return;
  started_ = true;
  if (shadowSize_ > 0) shadow_ = std::make_unique<GlShadowMap>(gles_, shadowSize_, textures_.sixteenBits());
  programs_.begin(gles_, shadow_ != nullptr);
}

void GlScenePass::finishShaders() {
  if (ready_) return;
  startShaders();
  ready_ = true;
  if (shadow_) shadow_->finish();
  programs_.end(kShadowUnit);
}

// A name shared by several meshes is listed once for each of them.
void GlScenePass::newTextures(const RenderFrame& frame, std::vector<const std::string*>& out) const {
  out.clear();
  for (const MeshDraw& d : frame.meshes)
    if (!d.texture.empty() && !textures_.has(d.texture, true)) out.push_back(&d.texture.str());
}

void GlScenePass::gather(const RenderFrame& frame, glm::ivec2 size, const Mat4& viewProj) {
  opaque_.clear();
  blended_.clear();
  casters_.clear();
  receivers_.clear();
  const CameraView& cam = frame.camera;
  const Vec3 forward = cam.rotation * Vec3(0, 0, 1);
  const Frustum view = Frustum::of(viewProj);
  // Pixels per metre of radius at unit distance.
  const float pixels = static_cast<float>(size.y) * 0.5f / std::tan(glm::radians(cam.fovY) * 0.5f);
  // Missing images go to the cache in one call, before the loop asks for them singly.
  newTextures(frame, newTextures_);
  textures_.preload(newTextures_, true);
  for (const MeshDraw& d : frame.meshes) {
    const GlMesh* mesh = meshes_.get(d.mesh);
    if (!mesh || d.color.a <= 0.f) continue;
    const GlTexture& tex = d.texture.empty() ? textures_.white() : textures_.get(d.texture, true);
    const bool blended = tex.translucent || d.color.a < 0.999f;
    const Bounds b = mesh->bounds.transformed(d.model);
    // See-through things (net, glass) would cast solid shadows; only opaque ones cast.
    if (d.castsShadow && !blended) casters_.push_back({d.model, mesh, b});
    const Shading shading = shadingOf(d);
    if (shading == Shading::Full || shading == Shading::MatteShadowed)
      for (int i = 0; i < 8; ++i) {
        // The bits of i pick the low or high side of each axis: i = 5 (binary 101) gives high x,
        // low y, high z.
        const Vec3 corner((i & 1) ? mesh->boxHi.x : mesh->boxLo.x, (i & 2) ? mesh->boxHi.y : mesh->boxLo.y,
                          (i & 4) ? mesh->boxHi.z : mesh->boxLo.z);
        receivers_.push_back(Vec3(d.model * Vec4(corner, 1)));
      }
    // Culling waits until casters and receivers are noted: a mesh out of view can still throw a
    // shadow into it, and receivers taken regardless of the view keep the light's fit independent
    // of the camera.
    if (!view.touches(b.centre, b.radius)) continue;
    const float depth = glm::dot(b.centre - cam.position, forward);
    // Compares radius * pixels / depth with the limit, without dividing; nearZ keeps the right
    // side positive for centres beside or behind the camera. At 800 pixels high and 90 degrees,
    // pixels is 400: a radius of 0.5 at depth 10 gives 200 < 240, so coarse; at depth 5, 200 < 120
    // fails, so full.
    const bool small = b.radius * pixels < kCoarseBelowPixels * std::max(depth, cam.nearZ);
    (blended ? blended_ : opaque_).push_back(
        {&d, mesh, tex.id, depth, b.radius, small ? MeshDetail::Coarse : MeshDetail::Full, shading});
  }
  // Opaque items by program, and the smaller first: a pixel that a later item would cover
  // again is then mostly hidden already (a shooter before the floor, the court's lines
  // before the floor around them, lamps before the roof), which a software GL finds out
  // before it shades the pixel. Blended ones in painter's order.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    return a.shading != b.shading ? a.shading < b.shading : a.radius < b.radius;
  });
  std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

void GlScenePass::shadows(const std::vector<TexelRect>& parts) const {
  if (parts.empty()) return;
  shadow_->begin();
  const Frustum light = Frustum::of(fit_.viewProj);
  for (const TexelRect& part : parts) {
    const bool whole = redraw_.whole(part);
    shadow_->clear(part, whole);
    for (const ShadowCaster& c : casters_) {
      if (!light.touches(c.bounds.centre, c.bounds.radius)) continue;
      // A partial redraw skips casters that miss the part; one that spans two parts is drawn for
      // both.
      if (!whole && !texelsOf(fit_, shadow_->size(), c.bounds).overlaps(part)) continue;
      shadow_->caster(fit_.viewProj * c.model);
      // Coarse whatever detail the view chose, so a camera move does not change the shapes already
      // in the map.
      c.mesh->level(MeshDetail::Coarse).draw();
    }
  }
  shadow_->end();
}

void GlScenePass::drawItems(const std::vector<Item>& items) const {
  GLuint bound = 0;
  // One past the last valid index, so the first item always selects its program.
  std::size_t used = kShadings;  // none yet
  for (const Item& it : items) {
    const MeshDraw& d = *it.draw;
    const auto shading = static_cast<std::size_t>(it.shading);
    if (shading != used) gl.UseProgram(programs_.id(it.shading)), used = shading;
    const GlLitUniforms& u = programs_.uniforms(it.shading);
    if (it.texture != bound) gl.BindTexture(GL_TEXTURE_2D, bound = it.texture);
    gl.UniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(d.model));
    // A negative location means the program takes no normal matrix; GL would ignore the upload, so
    // this saves the inverse.
    if (u.normal >= 0) {
      // Keeps normals perpendicular to surfaces under uneven scale: stretching x by 2 scales a
      // normal's x by 0.5.
      const glm::mat3 normal = glm::inverseTranspose(glm::mat3(d.model));
      gl.UniformMatrix3fv(u.normal, 1, GL_FALSE, glm::value_ptr(normal));
    }
    gl.Uniform4f(u.color, d.color.r, d.color.g, d.color.b, d.color.a);
    it.mesh->level(it.detail).draw();
  }
}

void GlScenePass::prepare(const RenderFrame& frame, glm::ivec2 size) {
  if (empty()) return;
  finishShaders();
  if (!shadow_) return;
  // With a shadow distance of 25, one fixed map may span up to 100 metres.
  if (const auto over = fitShadowOver(receivers_, frame.light, shadow_->size(), kFixedMapUpTo * shadowDistance_)) {
    fit_ = *over;
  } else {
    // A height of zero must not divide.
    const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
    fit_ = fitShadow(frame.camera, aspect, frame.light, shadowDistance_, shadow_->size());
    // This fit moves with the camera, so earlier texels no longer match it; forgetting must come
    // before update().
    redraw_.forget();
  }
  shadows(redraw_.update(fit_, casters_));
}

void GlScenePass::draw(const RenderFrame& frame, const Mat4& viewProj, GLuint sampler) {
  if (empty()) return;
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  gl.Enable(GL_CULL_FACE);
  gl.CullFace(GL_BACK);
  // The meshes face outward by the usual right-handed rule; in this left-handed world
  // that reads clockwise on screen.
  gl.FrontFace(GL_CW);
  const LightInfo& light = frame.light;
  // Normalizing a zero vector would give NaN, so a missing direction becomes straight down.
  const Vec3 dir = glm::length(light.direction) > 1e-6f ? glm::normalize(light.direction) : Vec3(0, -1, 0);
  const Vec3 lightColor = Vec3(light.color.r, light.color.g, light.color.b) * light.intensity;
  const Vec3& eye = frame.camera.position;
  // Uniforms belong to their program and persist, so each program is filled once here and
  // drawItems() uploads only what differs per item.
  for (std::size_t i = 0; i < kShadings; ++i) {
    const auto shading = static_cast<Shading>(i);
    const GlLitUniforms& u = programs_.uniforms(shading);
    gl.UseProgram(programs_.id(shading));
    gl.UniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    gl.Uniform3f(u.lightDir, dir.x, dir.y, dir.z);
    gl.Uniform3f(u.lightColor, lightColor.r, lightColor.g, lightColor.b);
    gl.Uniform3f(u.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    gl.Uniform3f(u.cameraPos, eye.x, eye.y, eye.z);
    if (shadow_) {
      gl.UniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(fit_.viewProj));
      // Grows with the texel: one 0.02 metres wide gives an offset of 0.03.
      gl.Uniform1f(u.normalOffset, fit_.texelWorld * 1.5f);
    }
  }
  if (shadow_) {
    gl.ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    gl.BindTexture(GL_TEXTURE_2D, shadow_->texture());
  }
  // Unit 0 must be active again, since drawItems() binds images to the active unit.
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindSampler(0, sampler);

  drawItems(opaque_);
  if (!blended_.empty()) {
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against opaque depth but do not write their own, so they
    // cannot hide one another.
    gl.DepthMask(GL_FALSE);
    drawItems(blended_);
    // Depth writes must come back on: a later depth clear obeys this mask too.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
  }
  // A sampler left bound would override the parameters of textures that later draws use on unit 0.
  gl.BindSampler(0, 0);
  gl.Disable(GL_CULL_FACE);
}

}  // namespace eng
