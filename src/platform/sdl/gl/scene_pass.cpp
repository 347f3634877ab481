/*
 * Turns a frame's mesh list into sorted draw lists and a shadow caster list, then issues the GL
 * calls for them. A frame goes through gather(), prepare() and draw() in that order: gather()
 * fills the lists, prepare() renders the casters and stores the light fit, and draw() shades with
 * that same fit. The lists hold pointers into the frame's meshes, so the frame must stay alive and
 * unmoved until draw() returns. Shaders are built at most once, at the latest by the first
 * prepare() that has something to draw.
 */
#include "platform/sdl/gl/scene_pass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace eng {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv;
  // Looking the shadow up a little off the surface keeps it from shadowing itself.
  vLight = uLightViewProj * vec4(world.xyz + normalize(vNormal) * uNormalOffset, 1.0);
  gl_Position = uViewProj * world;
}
)";

// Shadow scales the light's diffuse and specular parts but not the ambient, so a fully shadowed
// surface keeps base * ambient. Surfaces facing away from the light skip the lookup. Emissive ones
// return before any lighting: a channel of 0.5 becomes 0.5 * 1.3 + 0.1 = 0.75, capped at 1.
const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform vec4 uColor;
uniform int uEmissive;
uniform int uShadowOn;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
out vec4 fragColor;

float lit() {
  if (uShadowOn == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One lookup: the map's linear filter already blends the four nearest comparisons.
  // More taps cost a software GL a sixth of the frame and a slower first compile.
  return texture(uShadow, p);
}

void main() {
  vec4 base = uColor * texture(uTex, vUv);
  if (uEmissive == 1) {
    fragColor = vec4(min(base.rgb * 1.3 + 0.1, vec3(1.0)), base.a);
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -uLightDir;
  float ndl = max(dot(n, l), 0.0);
  float shade = ndl > 0.0 ? lit() : 0.0;
  vec3 v = normalize(uCameraPos - vWorld);
  float shine = ndl > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), 40.0) * 0.25 : 0.0;
  vec3 c = base.rgb * (uAmbient + uLightColor * ndl * shade) + uLightColor * shine * shade;
  fragColor = vec4(c, base.a);
}
)";

// Unit 0 holds the mesh texture, so the shadow map can stay bound while drawItems() switches
// textures.
constexpr int kShadowUnit = 1;
// Meshes whose bounding sphere is smaller on screen than this radius use the coarse level.
constexpr float kCoarseBelowPixels = 24.f;

}  // namespace

Mat4 cameraView(const CameraView& camera) {
  // The view is the inverse of the camera's placement: for a unit quaternion the conjugate is the
  // inverse rotation, applied after moving the camera to the origin.
  return glm::mat4_cast(glm::conjugate(camera.rotation)) * glm::translate(Mat4(1), -camera.position);
}

Mat4 cameraProjection(const CameraView& camera, float aspect) {
  return glm::perspectiveLH_NO(glm::radians(camera.fovY), aspect, camera.nearZ, camera.farZ);
}

GlScenePass::GlScenePass(bool gles, GlMeshCache& meshes, GlTextureCache& textures, int shadowSize,
                         float shadowDistance)
    : meshes_(meshes), textures_(textures), gles_(gles), shadowSize_(shadowSize), shadowDistance_(shadowDistance) {
  opaque_.reserve(256);
  blended_.reserve(64);
}

void GlScenePass::startShaders() {
  if (started_) return;
  started_ = true;
  if (shadowSize_ > 0) shadow_ = std::make_unique<GlShadowMap>(gles_, shadowSize_);
  program_.begin(gles_, "lit", kVertex, kFragment);
}

void GlScenePass::finishShaders() {
  if (ready_) return;
  // Does nothing if the caller has already started them, so finishShaders() also works alone.
  startShaders();
  ready_ = true;
  if (shadow_) shadow_->finish();
  program_.end();
  const auto at = [this](const char* n) { return program_.uniform(n); };
  // Filled by position: this order must match the field order of u_ in the header, or values go to
  // the wrong uniforms.
  u_ = {at("uViewProj"), at("uModel"),      at("uNormalMat"),     at("uColor"),
        at("uEmissive"), at("uLightDir"),   at("uLightColor"),    at("uAmbient"),
        at("uCameraPos"), at("uLightViewProj"), at("uShadowOn"), at("uNormalOffset")};
  // Sampler units are stored in the program, so setting them once is enough, but the program must
  // be in use.
  gl.UseProgram(program_.id());
  gl.Uniform1i(at("uTex"), 0);
  gl.Uniform1i(at("uShadow"), kShadowUnit);
}

// The pointers put in out refer to the frame's own strings and are valid only as long as the frame
// is. A name used by several meshes appears several times.
void GlScenePass::newTextures(const RenderFrame& frame, std::vector<const std::string*>& out) const {
  out.clear();
  for (const MeshDraw& d : frame.meshes)
    if (!d.texture.empty() && !textures_.has(d.texture, true)) out.push_back(&d.texture.str());
}

void GlScenePass::gather(const RenderFrame& frame, glm::ivec2 size, const Mat4& viewProj) {
  opaque_.clear();
  blended_.clear();
  casters_.clear();
  const CameraView& cam = frame.camera;
  const Vec3 forward = cam.rotation * Vec3(0, 0, 1);
  const Frustum view = Frustum::of(viewProj);
  // Pixels per metre of radius at unit distance.
  const float pixels = static_cast<float>(size.y) * 0.5f / std::tan(glm::radians(cam.fovY) * 0.5f);
  newTextures(frame, newTextures_);
  // Loads the missing images as a batch before the loop, where get() would otherwise read them one
  // after another.
  textures_.preload(newTextures_, true);
  for (const MeshDraw& d : frame.meshes) {
    const GlMesh* mesh = meshes_.get(d.mesh);
    if (!mesh || d.color.a <= 0.f) continue;
    const GlTexture& tex = d.texture.empty() ? textures_.white() : textures_.get(d.texture, true);
    // Either a see-through texture or a faded colour sends the mesh to the blended list, which
    // also stops it casting a shadow.
    const bool blended = tex.translucent || d.color.a < 0.999f;
    const Bounds b = mesh->bounds.transformed(d.model);
    // See-through things (net, glass) would cast solid shadows; only opaque ones cast.
    if (d.castsShadow && !blended) casters_.push_back({&d.model, mesh, b});
    // Tested after the caster list is filled: a mesh outside the view can still throw its shadow
    // into it.
    if (!view.touches(b.centre, b.radius)) continue;
    const float depth = glm::dot(b.centre - cam.position, forward);
    // Compares radius * pixels / depth with the limit, without dividing. At 800 pixels high and a
    // 60 degree fovY, pixels is about 693, so a radius of 0.12 m turns coarse beyond about 3.5 m.
    // The nearZ floor keeps the right side positive when the centre lies behind the camera.
    const bool small = b.radius * pixels < kCoarseBelowPixels * std::max(depth, cam.nearZ);
    (blended ? blended_ : opaque_).push_back({&d, mesh, tex.id, depth, small ? MeshDetail::Coarse : MeshDetail::Full});
  }
  // Fewer texture switches for opaque items; painter's order for blended ones.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.texture < b.texture; });
  std::sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

void GlScenePass::shadows(const Mat4& lightViewProj) const {
  shadow_->begin();
  const Frustum light = Frustum::of(lightViewProj);
  for (const Caster& c : casters_) {
    // Casters were not culled by the camera, so they are culled here against the light's own
    // volume.
    if (!light.touches(c.bounds.centre, c.bounds.radius)) continue;
    shadow_->caster(lightViewProj * *c.model);
    c.mesh->level(MeshDetail::Coarse).draw();
  }
  // begin() leaves the offset enabled; left on, it would shift the depths of the scene's meshes
  // too.
  gl.Disable(GL_POLYGON_OFFSET_FILL);
}

void GlScenePass::drawItems(const std::vector<Item>& items) const {
  // No texture has id 0, so the first item binds its own; after that only a change of texture
  // costs a call.
  GLuint bound = 0;
  for (const Item& it : items) {
    const MeshDraw& d = *it.draw;
    if (it.texture != bound) gl.BindTexture(GL_TEXTURE_2D, bound = it.texture);
    // The inverse transpose keeps normals perpendicular under uneven scale: with x scaled by 2, a
    // normal's x is halved. The fragment shader restores unit length.
    const glm::mat3 normal = glm::inverseTranspose(glm::mat3(d.model));
    gl.UniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(d.model));
    gl.UniformMatrix3fv(u_.normal, 1, GL_FALSE, glm::value_ptr(normal));
    gl.Uniform4f(u_.color, d.color.r, d.color.g, d.color.b, d.color.a);
    gl.Uniform1i(u_.emissive, d.emissive ? 1 : 0);
    it.mesh->level(it.detail).draw();
  }
}

void GlScenePass::prepare(const RenderFrame& frame, glm::ivec2 size) {
  if (empty()) return;
  finishShaders();
  if (!shadow_) return;
  // The floor of 1 avoids dividing by zero when the target has no height.
  const float aspect = static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1));
  // Kept in fit_ because draw() must look shadows up with the very matrix the map was drawn with.
  fit_ = fitShadow(frame.camera, aspect, frame.light, shadowDistance_, shadow_->size());
  shadows(fit_.viewProj);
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
  gl.UseProgram(program_.id());

  const LightInfo& light = frame.light;
  // A zero direction falls back to straight down, as in fitShadow(); the two must agree, or
  // shading and shadows would come from different directions.
  Vec3 dir = glm::length(light.direction) > 1e-6f ? glm::normalize(light.direction) : Vec3(0, -1, 0);
  gl.UniformMatrix4fv(u_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  gl.Uniform3f(u_.lightDir, dir.x, dir.y, dir.z);
  gl.Uniform3f(u_.lightColor, light.color.r * light.intensity, light.color.g * light.intensity,
               light.color.b * light.intensity);
  gl.Uniform3f(u_.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
  gl.Uniform3f(u_.cameraPos, frame.camera.position.x, frame.camera.position.y, frame.camera.position.z);
  gl.Uniform1i(u_.shadowOn, shadow_ ? 1 : 0);
  if (shadow_) {
    gl.UniformMatrix4fv(u_.lightViewProj, 1, GL_FALSE, glm::value_ptr(fit_.viewProj));
    // One and a half texels in world units: a fit of radius 14 m on a 1024 map has texels of about
    // 0.027 m, giving an offset of about 0.041 m.
    gl.Uniform1f(u_.normalOffset, fit_.texelWorld * 1.5f);
    gl.ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    gl.BindTexture(GL_TEXTURE_2D, shadow_->texture());
  }
  // drawItems() binds on the active unit, so this must be unit 0 again. The sampler is bound to
  // that unit alone, leaving the shadow map its own filtering and comparison settings.
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindSampler(0, sampler);

  drawItems(opaque_);
  if (!blended_.empty()) {
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended meshes are still hidden by opaque ones, but write no depth, so they cannot cut out
    // others drawn after them.
    gl.DepthMask(GL_FALSE);
    drawItems(blended_);
    // Depth clears obey this mask as well, so it must not stay off.
    gl.DepthMask(GL_TRUE);
    gl.Disable(GL_BLEND);
  }
  // A bound sampler overrides the texture's own parameters, so later draws on unit 0 would inherit
  // it.
  gl.BindSampler(0, 0);
  gl.Disable(GL_CULL_FACE);
}

}  // namespace eng
