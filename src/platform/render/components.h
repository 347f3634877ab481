#pragma once
// What the renderer draws: the enabled camera with the highest depth, one directional
// light, mesh renderers and particle emitters.
#include <cstdint>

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

void registerRenderComponents();

class MeshRenderer : public Component {
 public:
  const Name& mesh() const { return mesh_; }
  Color color() const { return color_; }
  const Name& texture() const { return texture_; }  // empty: plain colour
  bool emissive() const { return emissive_; }        // glows: unlit, used for the fire ball
  bool castsShadow() const { return castsShadow_; }
  // Takes the diffuse light only, without a highlight: walls and stands that never show
  // one, at a fraction of the drawing cost. A matte mesh that no shadow ever falls on can
  // skip the shadow's lookup too (a glossy one always looks it up).
  bool matte() const { return matte_; }
  bool receivesShadow() const { return receivesShadow_; }
  void setMesh(Name m) { mesh_ = m, look_ = 0; }
  void setColor(Color c) { color_ = c, look_ = 0; }
  void setTexture(Name t) { texture_ = t, look_ = 0; }
  void setEmissive(bool on) { emissive_ = on, look_ = 0; }
  void setCastsShadow(bool on) { castsShadow_ = on, look_ = 0; }
  void setMatte(bool on) { matte_ = on, look_ = 0; }
  void setReceivesShadow(bool on) { receivesShadow_ = on, look_ = 0; }

  // Differs from every earlier stamp of any renderer when the look above changed since it
  // was last taken: a frame that kept a copy of the look with its stamp knows it is right.
  std::uint64_t lookStamp() const {
    if (look_ == 0) takeLookStamp();
    return look_;
  }

 private:
  friend void registerRenderComponents();  // a scene sets the fields themselves, before any stamp
  void takeLookStamp() const;
  Name mesh_ = "cube";
  Color color_{1, 1, 1, 1};
  Name texture_;
  bool emissive_ = false;
  bool castsShadow_ = true;
  bool matte_ = false;
  bool receivesShadow_ = true;
  mutable std::uint64_t look_ = 0;  // 0: not taken since the last change
};

}  // namespace eng
