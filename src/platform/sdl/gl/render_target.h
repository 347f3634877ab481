#pragma once
// The framebuffer the frame is drawn into. With multisampling it draws into a
// multisampled buffer and resolves into a plain one, which is what is shown and read.
// Straight into a window it draws into the window's own framebuffer: no buffers of its
// own, and no copy each frame (which a software GL pays for with a CPU pass).
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "platform/sdl/gl/api.h"

namespace eng {

class GlRenderTarget {
 public:
  // `samples` is capped at what the driver offers. `direct` (the window's framebuffer,
  // which must have depth) is taken only without multisampling.
  GlRenderTarget(int samples, bool direct);
  ~GlRenderTarget();
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  // (Re)creates the buffers when the size changes; throws if the driver refuses them.
  void resize(glm::ivec2 size);
  GLuint drawFramebuffer() const { return samples_ > 0 ? msFbo_ : fbo_; }
  bool direct() const { return direct_; }
  // Finishes the frame: resolves the samples into the plain buffer.
  void resolve() const;
  // Copies the resolved picture to the window's back buffer of `windowSize` pixels
  // (drawn there already when direct).
  void blitTo(GLuint framebuffer, glm::ivec2 windowSize) const;
  // RGBA rows, bottom row first; when direct, what the window's back buffer still holds.
  void read(std::vector<unsigned char>& rgba) const;
  glm::ivec2 size() const { return size_; }
  // A small draw between shown frames (the renderer's warm-up on a still frame) into the
  // bottom-left `corner`, which must leave the shown picture as it was: returns the
  // framebuffer to draw into, of the same formats as drawFramebuffer(); endAside() after.
  // With multisampling that is the multisampled buffer (what is shown is resolved from
  // it); in a page, whose canvas shows whatever is drawn into it, a buffer of its own;
  // else the shown one, whose corner is kept aside and put back.
  GLuint beginAside(glm::ivec2 corner);
  void endAside();
  // Those two copies cost a software GL a shader compile each the first time, where the
  // shown buffer's pixel format is not the corner's (the window's). Steps 0 and 1 make them
  // for one pixel, on two still frames, so that each pays for one; false for a step there
  // is none of. Step 1 puts back what step 0 took: with no frame drawn between them.
  bool primeAside(int step, glm::ivec2 corner);

 private:
  struct Buffers {
    GLuint fbo = 0, color = 0, depth = 0;
  };
  void make(Buffers& b, int samples, bool withDepth, glm::ivec2 size);
  void release(Buffers& b);

  int samples_;
  bool direct_;
  glm::ivec2 size_{0, 0};
  GLuint fbo_ = 0, msFbo_ = 0;
  Buffers plain_, multi_, corner_, aside_;
  glm::ivec2 cornerSize_{0, 0};
};

}  // namespace eng
