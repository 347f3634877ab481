#pragma once
// A depth map seen from the directional light, fitted over the surfaces that take shadows
// (shadow_redraw.h), or where those span too far, around the near part of the camera's
// view.
#include <array>

#include "platform/render/frame.h"
#include "platform/sdl/gl/api.h"
#include "platform/sdl/gl/program.h"
#include "platform/sdl/gl/shadow_redraw.h"

namespace eng {

// The light's view-projection for the camera's view up to `distance` metres.
ShadowFit fitShadow(const CameraView& camera, float aspect, const LightInfo& light,
                    float distance, int mapSize);

class GlShadowMap {
 public:
  // The program is begun here and must be finished (finish()) before the first draw. The
  // map's texels are a few at first, enough for the warm-up (a software GL's code for it
  // depends on the texel format, not on the size); grow() gives it all of them.
  // sixteenBits: 16-bit depth rather than 24 (stored in 32), half the memory.
  GlShadowMap(bool gles, int size, bool sixteenBits = true);
  void finish();
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // Binds the map as the target with the depth program in use; then each part to draw
  // again is cleared (clear()) and its casters drawn (caster(), then the mesh's draw).
  void begin();
  void clear(const TexelRect& r, bool whole);
  void caster(const Mat4& lightMvp) const;
  void end();
  // Has the map's texels all; true when it did not before (what it held is gone).
  bool grow();
  // Back to the few texels it had at first, while no scene is drawn.
  void shrink();
  int size() const { return size_; }
  GLuint texture() const { return depth_; }

 private:
  void store(int side);  // into the bound texture
  int size_, side_ = 0;  // the size it draws for; the size it holds
  bool sixteenBits_;
  GLuint fbo_ = 0, depth_ = 0;
  GlProgram program_;
  GLint uMvp_ = -1;
  bool scissored_ = false, clearedPart_ = false;
  std::array<GLint, 4> scissorBox_{};
};

}  // namespace eng
