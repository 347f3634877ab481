#pragma once
// The scene's programs: one source, compiled once for each way a surface is shaded, so
// that a surface pays only for the light it shows. On a software GL the fragment code is
// most of a frame, and a uniform that switches a term off still runs it (both sides of a
// branch are computed for every pixel): the stands and the roof glow, the walls take only
// the diffuse light (and the shadow of the wall beside them), and only the floor, the
// hoop, the shooters and the balls get a highlight. A glowing surface without an image
// (the roof, its trusses, the ledges) reads no texel at all.
#include <array>
#include <cstdint>

#include "platform/render/frame.h"
#include "platform/sdl/gl/program.h"

namespace eng {

// In the order opaque meshes are drawn: what stands in front (shooters, balls, the hoop)
// first, the stands and the roof behind everything last.
enum class Shading : std::uint8_t {
  Full,           // per pixel: diffuse in the light's shadow, and a highlight
  MatteShadowed,  // ambient and diffuse light worked out per vertex, the diffuse in the light's shadow (matte)
  Matte,          // the same where no shadow falls (matte, no shadow received)
  Glow,           // unlit, brighter than its colour (emissive)
  GlowPlain,      // the same in its colour alone, without an image
};
constexpr std::size_t kShadings = 5;

Shading shadingOf(const MeshDraw& d);

struct GlLitUniforms {
  GLint viewProj, model, normal, color, lightDir, lightColor, ambient, cameraPos, lightViewProj, normalOffset;
};

class GlLitPrograms {
 public:
  // The textures are read from unit 0; the shadow map, where there is one, from shadowUnit.
  void begin(bool gles, bool shadows);
  void end(GLint shadowUnit);
  GLuint id(Shading s) const { return programs_[index(s)].id(); }
  const GlLitUniforms& uniforms(Shading s) const { return uniforms_[index(s)]; }

 private:
  static std::size_t index(Shading s) { return static_cast<std::size_t>(s); }
  std::array<GlProgram, kShadings> programs_;
  std::array<GlLitUniforms, kShadings> uniforms_{};
};

}  // namespace eng
