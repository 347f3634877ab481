#pragma once
// The OpenGL renderer: the camera's view of the frame's meshes (lit, shadowed by the
// directional light), its particles, then the GUI list on top. draw() also shows the
// frame in the window; the picture stays readable for screenshot().
#include <memory>
#include <string>

#include "platform/render_frame.h"
#include "platform/sdl/log_sink.h"

namespace eng {

class SdlWindow;

struct GlRendererConfig {
  static std::string defaultTextureDir();  // <build assets>/textures
  std::string textureDir = defaultTextureDir();
  std::string fontDir = "/usr/share/fonts/truetype/dejavu";
  int shadowMapSize = 2048;     // 0: no shadows
  float shadowDistance = 25.f;  // metres of the view that get shadows
  // Multisampling; -1 picks 4 in a window and none offscreen, where screenshots want
  // speed more than smooth edges.
  int msaaSamples = -1;
};

class GlRenderer : public Renderer {
 public:
  // Needs the window's GL context current; throws std::runtime_error if a shader or a
  // framebuffer cannot be made.
  explicit GlRenderer(SdlWindow& window, GlRendererConfig config = {}, LogSink log = {});
  ~GlRenderer() override;

  void draw(const RenderFrame& frame) override;
  bool screenshot(const std::string& path) override;
  // Waits until the GPU has finished every frame drawn so far (benchmarks time this).
  void finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
