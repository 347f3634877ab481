#pragma once
// One frame as the renderer sees it: the engine gathers it from the scene's cameras,
// lights, mesh renderers and particle emitters, and adds the GUI draw list on top.
#include <string>
#include <vector>

#include "platform/gui/draw.h"
#include "platform/core/math.h"
#include "platform/core/name.h"

namespace eng {

struct MeshDraw {
  Name mesh;             // a built-in primitive or a mesh file's name (see the renderer)
  Mat4 model{1};         // local-to-world, scale included
  Color color{1, 1, 1, 1};
  Name texture;          // texture resource name; empty: plain colour
  bool emissive = false; // glows: unlit, used for the fire ball
  bool castsShadow = true;
  bool matte = false;     // diffuse light only, no highlight
  bool receivesShadow = true;  // of a matte mesh: whether it is darker in a shadow
  bool operator==(const MeshDraw&) const = default;
};

struct ParticleDraw {
  Vec3 position{0};
  float size = 0.1f;
  Color color{1, 1, 1, 1};
  bool additive = false;  // fire adds light; foam blends
  bool operator==(const ParticleDraw&) const = default;
};

struct CameraView {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};  // looks along its +z, up is its +y
  float fovY = 60;            // degrees
  float nearZ = 0.1f, farZ = 200.f;
  Color clear{0.1f, 0.1f, 0.15f, 1};
  bool operator==(const CameraView&) const = default;
};

struct LightInfo {
  Vec3 direction{-0.3f, -1.f, 0.4f};  // towards which the light shines
  Color color{1, 1, 1, 1};
  float intensity = 1.f;
  Color ambient{0.35f, 0.35f, 0.4f, 1};
  bool operator==(const LightInfo&) const = default;
};

struct RenderFrame {
  bool hasCamera = false;
  CameraView camera;
  LightInfo light;
  std::vector<MeshDraw> meshes;
  std::vector<ParticleDraw> particles;
  gui::DrawList gui;
  int screenWidth = 1280, screenHeight = 800;
  // Two equal frames make the same picture: a still screen is drawn once.
  bool operator==(const RenderFrame&) const = default;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void draw(const RenderFrame& frame) = 0;
  // Writes the last drawn frame as a PNG; false if it could not.
  virtual bool screenshot(const std::string& path) = 0;
  // The textures the gates show over the game (an ad while it is up): a new one is read
  // on threads of its own (a frame that draws it first waits for the rest), and one no
  // longer listed is let go. Called every frame, drawn or not.
  virtual void prefetch(const std::vector<std::string>& textures) { (void)textures; }
  // The scene `scene` is to be loaded in place of `leaving` once this frame is drawn: what
  // it shows may be read meanwhile. Called before the frame's prefetch().
  virtual void sceneComing(const std::string& scene, const std::string& leaving) { (void)scene, (void)leaving; }
  // False while the last draw left something out that later frames will add (an image
  // still loading): the same frame is then drawn again.
  virtual bool settled() const { return true; }
  // True while the renderer would rather a scene were not loaded yet: what it must prepare
  // before it draws one without a long frame is still being prepared, a part each frame.
  virtual bool warming() const { return false; }
};

}  // namespace eng
