#pragma once
// What the renderer draws: the enabled camera with the highest depth, one directional
// light, mesh renderers and particle emitters.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace eng {

class Camera : public Component {
 public:
  float fieldOfView = 60.f;
  float nearClip = 0.1f;
  float farClip = 200.f;
  float depth = 0.f;
  Color clearColor{0.1f, 0.1f, 0.15f, 1};
};

class Light : public Component {
 public:
  Color color{1, 1, 1, 1};
  float intensity = 1.f;
  Color ambient{0.35f, 0.35f, 0.4f, 1};
};

class MeshRenderer : public Component {
 public:
  std::string mesh = "cube";
  Color color{1, 1, 1, 1};
  std::string texture;
  bool emissive = false;
  bool castsShadow = true;
};

void registerRenderComponents();

struct RenderFrame;
class GameObject;
class Component;
// The components a frame's scene is drawn from (cameras, lights, mesh renderers, particle
// emitters), in object order: made when objects or components come or go, so that a frame
// looks at these alone, not at every object.
void collectDrawSources(const std::vector<std::shared_ptr<GameObject>>& objects, std::vector<Component*>& out);
// The scene's part of a frame: meshes, particles, the camera and the light of the active
// ones. Screen size and the GUI's draw list are the caller's.
void gatherSceneDrawing(const std::vector<Component*>& sources, RenderFrame& f);

}  // namespace eng
