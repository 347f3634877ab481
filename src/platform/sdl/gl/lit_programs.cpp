/*
 * Compiles one vertex and one fragment source into a program per Shading by putting different
 * #define lines in front of them. shadingOf() picks the variant for a mesh, and the same enum
 * value then finds its program and uniforms. begin() starts every program before end() waits for
 * the first, so a driver that can compile in parallel gets the chance. end() must have run before
 * the uniform locations are used.
 */
#include "platform/sdl/gl/lit_programs.h"

#include <string>

namespace eng {
namespace {

// A matte surface is lit per vertex. With a shadow map, ambient light is left to the fragment
// stage, because the shadow may dim only the diffuse part; without one, both are summed here.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
out vec2 vUv;
#if defined(MATTE)
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vDiffuse;
#elif defined(FULL)
out vec3 vWorld;
out vec3 vNormal;
#endif
#if defined(SHADOWED)
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec4 vLight;
#endif
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vUv = aUv;
#if !defined(GLOW)
  vec3 n = normalize(uNormalMat * aNormal);
#endif
#if defined(MATTE)
  // Across a flat face this is what a per-pixel sum gives; a round one gets its shading
  // from the corners.
  vDiffuse = uLightColor * max(dot(n, -uLightDir), 0.0);
#if !defined(SHADOWED)
  vDiffuse += uAmbient;
#endif
#elif defined(FULL)
  vWorld = world.xyz;
  vNormal = uNormalMat * aNormal;
#endif
#if defined(SHADOWED)
  // Looking the shadow up a little off the surface keeps it from shadowing itself.
  vLight = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
#endif
  gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
out vec4 fragColor;
#if defined(MATTE)
in vec3 vDiffuse;
uniform vec3 uAmbient;
#elif defined(FULL)
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
#endif
#if defined(SHADOWED)
in vec4 vLight;
uniform sampler2DShadow uShadow;

float lit() {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // One lookup: the map's linear filter already blends the four nearest comparisons.
  // More taps cost a software GL a sixth of the frame and a slower first compile.
  return texture(uShadow, p);
}
#else
float lit() { return 1.0; }
#endif

void main() {
#if defined(PLAIN)
  vec4 base = uColor;
#else
  vec4 base = uColor * texture(uTex, vUv);
#endif
#if defined(GLOW)
  fragColor = vec4(min(base.rgb * 1.3 + 0.1, vec3(1.0)), base.a);
#elif defined(MATTE) && defined(SHADOWED)
  fragColor = vec4(base.rgb * (uAmbient + vDiffuse * lit()), base.a);
#elif defined(MATTE)
  fragColor = vec4(base.rgb * vDiffuse, base.a);
#else
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -uLightDir;
  float ndl = max(dot(n, l), 0.0);
  float shade = ndl > 0.0 ? lit() : 0.0;
  vec3 v = normalize(uCameraPos - vWorld);
  float shine = ndl > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), 40.0) * 0.25 : 0.0;
  vec3 c = base.rgb * (uAmbient + uLightColor * ndl * shade) + uLightColor * shine * shade;
  fragColor = vec4(c, base.a);
#endif
}
)";

struct Variant {
  const char* name;
  // Pasted after a single #define, which is why a second symbol has to bring its own.
  const char* defines;
  bool shadowed;  // where the pass has a shadow map
};
// In the order of Shading.
constexpr Variant kVariants[kShadings] = {{"lit", "FULL", true},
                                          {"lit matte shadowed", "MATTE", true},
                                          {"lit matte", "MATTE", false},
                                          {"lit glow", "GLOW", false},
                                          {"lit glow plain", "GLOW\n#define PLAIN", false}};

}  // namespace

Shading shadingOf(const MeshDraw& d) {
  // Emissive is tested first and wins over matte; receivesShadow counts for matte meshes only.
  if (d.emissive) return d.texture.empty() ? Shading::GlowPlain : Shading::Glow;
  if (!d.matte) return Shading::Full;
  return d.receivesShadow ? Shading::MatteShadowed : Shading::Matte;
}

void GlLitPrograms::begin(bool gles, bool shadows) {
  for (std::size_t i = 0; i < kShadings; ++i) {
    // GlProgram puts the #version line in front of this text, as GLSL wants it before any other
    // directive.
    std::string defines = std::string("#define ") + kVariants[i].defines + "\n";
    if (shadows && kVariants[i].shadowed) defines += "#define SHADOWED\n";
    // The driver copies the sources as they are handed over.
    programs_[i].begin(gles, kVariants[i].name, (defines + kVertex).c_str(), (defines + kFragment).c_str());
  }
}

void GlLitPrograms::end(GLint shadowUnit) {
  for (std::size_t i = 0; i < kShadings; ++i) {
    GlProgram& p = programs_[i];
    p.end();
    const auto at = [&p](const char* n) { return p.uniform(n); };
    // Filled by position, so the order has to match GlLitUniforms. Some variants lack some of
    // these uniforms; GL reports -1 for those and ignores writes to that location.
    uniforms_[i] = {at("uViewProj"),  at("uModel"),     at("uNormalMat"), at("uColor"),
                    at("uLightDir"),  at("uLightColor"), at("uAmbient"),  at("uCameraPos"),
                    at("uLightViewProj"), at("uNormalOffset")};
    gl.UseProgram(p.id());
    gl.Uniform1i(at("uTex"), 0);
    // Must not be unit 0: GL refuses to draw when samplers of different types share a unit.
    gl.Uniform1i(at("uShadow"), shadowUnit);
  }
}

}  // namespace eng
