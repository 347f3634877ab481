#pragma once
// The fixed-function state each draw runs with, read back from the GL: the program, the
// target, blending, depth, culling, and each sampled texture's kind (format, whether its
// sides are powers of two, one level or a chain, filters and wrapping). A software GL
// (llvmpipe) compiles code for every new combination on the first draw that uses it, so
// these are what the renderer's warm-up must have drawn before a match needs them.
#include <array>
#include <string>
#include <vector>

#include "platform/sdl/gl/api.h"

namespace eng {

struct GlSampledState {
  GLint unit = -1;  // -1: no texture sampled here
  GLint format = 0, powerOfTwo = 0, levels = 0;  // powerOfTwo: bit 0 the width, bit 1 the height
  GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0, compare = 0;
  bool operator==(const GlSampledState&) const = default;
};

struct GlDrawState {
  GLint program = 0, framebuffer = 0, mode = 0;
  GLint blend = 0, blendSrc = 0, blendDst = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
  GLint depthTest = 0, depthFunc = 0, depthWrite = 0;
  GLint cull = 0, cullFace = 0, frontFace = 0, polygonOffset = 0, colorMask = 0;
  std::array<GlSampledState, 2> sampled{};
  bool operator==(const GlDrawState&) const = default;
  std::string describe() const;
};

// While one exists, every DrawArrays and DrawElements through the `gl` table in the GL
// context current as it was made (on whichever thread) notes its state first (a read-back of a dozen values per draw: for tests and
// diagnosis, not for every frame of a player's game). One at a time.
class GlDrawStates {
 public:
  GlDrawStates();
  ~GlDrawStates();
  GlDrawStates(const GlDrawStates&) = delete;
  GlDrawStates& operator=(const GlDrawStates&) = delete;

  // Distinct states in the order first drawn.
  const std::vector<GlDrawState>& seen() const { return seen_; }
  // Draws noted so far.
  std::size_t draws() const { return draws_; }

 private:
  static void APIENTRY drawArrays(GLenum mode, GLint first, GLsizei count);
  static void APIENTRY drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
  void note(GLenum mode);

  PFNGLDRAWARRAYSPROC drawArrays_;
  PFNGLDRAWELEMENTSPROC drawElements_;
  std::vector<GlDrawState> seen_;
  std::size_t draws_ = 0;
};

}  // namespace eng
