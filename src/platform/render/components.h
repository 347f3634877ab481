#pragma once
// What the renderer draws: the enabled camera with the highest depth, one directional
// light, mesh renderers and particle emitters.
#include "platform/core/component.h"
#include "platform/core/name.h"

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
  Name mesh = "cube";
  Color color{1, 1, 1, 1};
  Name texture;
  bool emissive = false;
  bool castsShadow = true;
};

void registerRenderComponents();

}  // namespace eng
