#pragma once
// A depth map seen from the directional light, fitted around the near part of the
// camera's view so that balls get crisp shadows on the floor.
#include "platform/render/frame.h"
#include "platform/sdl/gl/api.h"
#include "platform/sdl/gl/program.h"

namespace eng {

struct ShadowFit {
  Mat4 viewProj{1};
  float texelWorld = 0;  // world size of one shadow texel
};

// The light's view-projection for the camera's view up to `distance` metres.
ShadowFit fitShadow(const CameraView& camera, float aspect, const LightInfo& light,
                    float distance, int mapSize);

class GlShadowMap {
 public:
  // The program is begun here and must be finished (finish()) before the first draw.
  GlShadowMap(bool gles, int size);
  void finish();
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // Binds the map as the target, cleared, with the depth program in use.
  void begin();
  void caster(const Mat4& lightMvp) const;
  int size() const { return size_; }
  GLuint texture() const { return depth_; }

 private:
  int size_;
  GLuint fbo_ = 0, depth_ = 0;
  GlProgram program_;
  GLint uMvp_ = -1;
};

}  // namespace eng
