#pragma once
// One frame as the renderer sees it: the engine gathers it from the scene's cameras,
// lights, mesh renderers and particle emitters, and adds the GUI draw list on top.
#include <string>
#include <vector>

#include "platform/gui/draw.h"
#include "platform/core/math.h"

namespace eng {

struct MeshDraw {
  std::string mesh;      // a built-in primitive or a mesh file's name (see the renderer)
  Mat4 model{1};         // local-to-world, scale included
  Color color{1, 1, 1, 1};
  std::string texture;   // texture resource name; empty: plain colour
  bool emissive = false; // glows: unlit, used for the fire ball
  bool castsShadow = true;
};

struct ParticleDraw {
  Vec3 position{0};
  float size = 0.1f;
  Color color{1, 1, 1, 1};
  bool additive = false;  // fire adds light; foam blends
};

struct CameraView {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};  // looks along its +z, up is its +y
  float fovY = 60;            // degrees
  float nearZ = 0.1f, farZ = 200.f;
  Color clear{0.1f, 0.1f, 0.15f, 1};
};

struct LightInfo {
  Vec3 direction{-0.3f, -1.f, 0.4f};  // towards which the light shines
  Color color{1, 1, 1, 1};
  float intensity = 1.f;
  Color ambient{0.35f, 0.35f, 0.4f, 1};
};

struct RenderFrame {
  bool hasCamera = false;
  CameraView camera;
  LightInfo light;
  std::vector<MeshDraw> meshes;
  std::vector<ParticleDraw> particles;
  gui::DrawList gui;
  int screenWidth = 1280, screenHeight = 800;
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void draw(const RenderFrame& frame) = 0;
  // Writes the last drawn frame as a PNG; false if it could not.
  virtual bool screenshot(const std::string& path) = 0;
};

}  // namespace eng
