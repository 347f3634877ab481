#pragma once
// The 3D scene from the frame's camera: shadow casters into the light's depth map, then
// opaque meshes, then blended ones from far to near.
#include <memory>
#include <vector>

#include "platform/render/frame.h"
#include "platform/sdl/gl/mesh_cache.h"
#include "platform/sdl/gl/lit_programs.h"
#include "platform/sdl/gl/shadow_map.h"
#include "platform/sdl/gl/texture_cache.h"

namespace eng {

// World to clip space for the camera: y up, +z into the screen.
Mat4 cameraView(const CameraView& camera);
Mat4 cameraProjection(const CameraView& camera, float aspect);

class GlScenePass {
 public:
  // shadowSize 0 turns shadows off. The shaders and the shadow map are made by
  // startShaders() and finishShaders() (the renderer does so before the first frame that shows a
  // scene, or on a still frame after one that does not), or
  // else on the first frame that has meshes.
  GlScenePass(bool gles, GlMeshCache& meshes, GlTextureCache& textures, int shadowSize,
              float shadowDistance);
  void startShaders();
  void finishShaders();
  bool shadersReady() const { return ready_; }
  // The frame's mesh textures that are not on the GPU yet.
  void newTextures(const RenderFrame& frame, std::vector<const std::string*>& out) const;
  // Culls and sorts the frame's meshes, on the CPU.
  void gather(const RenderFrame& frame, glm::ivec2 size, const Mat4& viewProj);
  // Draws the gathered shadow casters into the light's map. Done before the frame's
  // target is cleared: leaving a target with only a clear in it makes a software GL
  // clear it on the spot and reload it afterwards.
  void prepare(const RenderFrame& frame, glm::ivec2 size);
  // Before the first prepare() of a frame that is shown: the light's map takes its whole
  // size (the warm-up draws into a small one, so a menu holds none of it).
  void growShadowMap() {
    if (shadow_ && shadow_->grow()) redraw_.forget();
  }
  // A frame without a scene (the menu after a match): the map goes back to a few texels.
  void shrinkShadowMap() {
    if (shadow_) shadow_->shrink();
  }
  // Into the bound target, after prepare().
  void draw(const RenderFrame& frame, const Mat4& viewProj, GLuint sampler);

 private:
  struct Item {
    const MeshDraw* draw;
    const GlMesh* mesh;
    GLuint texture;
    float depth;  // distance along the view, for sorting blended items
    float radius;
    MeshDetail detail;
    Shading shading;
  };
  // Nothing in view and nothing casting a shadow into it.
  bool empty() const { return opaque_.empty() && blended_.empty() && casters_.empty(); }
  void shadows(const std::vector<TexelRect>& parts) const;
  void drawItems(const std::vector<Item>& items) const;

  GlMeshCache& meshes_;
  GlTextureCache& textures_;
  bool gles_;
  int shadowSize_;
  std::unique_ptr<GlShadowMap> shadow_;
  float shadowDistance_;
  ShadowFit fit_;
  ShadowRedraw redraw_;
  GlLitPrograms programs_;
  bool started_ = false, ready_ = false;
  std::vector<Item> opaque_, blended_;
  std::vector<ShadowCaster> casters_;
  std::vector<Vec3> receivers_;  // the corners of their boxes
  std::vector<const std::string*> newTextures_;
};

}  // namespace eng
