/*
 * Hooks the draw entries of the `gl` table to record the distinct GL states that draws run with.
 * The constructor loads the read-back functions, keeps the real draw pointers and puts the static
 * hooks in their place; the destructor puts the pointers back. A hook has no object of its own, so
 * it reaches the recorder through `active`, and it compares the current context with `noting`
 * before it calls note. The real draw is then called either way. A GL context must be current and
 * the table filled before a recorder is made.
 */
#include "platform/sdl/gl/draw_states.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace eng {
namespace {

// Set just before the hooks go into the table and cleared after they leave it; the hooks use it
// without a null check.
GlDrawStates* active = nullptr;
// The context noted, on whichever thread it is current (the window's is lent to another
// for the still frames' warm-up): another one drawing through the same table (the
// warm-up's twin, in a context of its own) draws unnoted.
SDL_GLContext noting = nullptr;

// Read-backs the renderer itself never needs (GL 3.3 core; GLES from 3.1), loaded here.
struct Queries {
  PFNGLGETTEXLEVELPARAMETERIVPROC texLevel = nullptr;
  PFNGLGETTEXPARAMETERIVPROC tex = nullptr;
  PFNGLGETSAMPLERPARAMETERIVPROC sampler = nullptr;
  PFNGLGETACTIVEUNIFORMPROC activeUniform = nullptr;
  PFNGLGETUNIFORMIVPROC uniform = nullptr;
  // Per program, the locations of its 2D samplers.
  std::map<GLint, std::vector<GLint>> samplers;
};
Queries q;

template <class F>
void load(F& f, const char* name) {
  f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

GLint get(GLenum what) {
  GLint v = 0;
  gl.GetIntegerv(what, &v);
  return v;
}

bool powerOfTwo(GLint n) { return n > 0 && (n & (n - 1)) == 0; }

const std::vector<GLint>& samplersOf(GLint program) {
  // A program is asked once and its locations are reused on later draws. Program 0, no program
  // bound, keeps an empty list and is never queried.
  auto [it, fresh] = q.samplers.try_emplace(program);
  if (!fresh || !program) return it->second;
  GLint count = 0;
  gl.GetProgramiv(static_cast<GLuint>(program), GL_ACTIVE_UNIFORMS, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[128] = {};
    GLint size = 0;
    GLenum type = 0;
    q.activeUniform(static_cast<GLuint>(program), static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    // An active uniform's index is not its location, so the location is looked up by name.
    // Samplers of other types are left out of the state.
    if (type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW)
      it->second.push_back(gl.GetUniformLocation(static_cast<GLuint>(program), name));
  }
  return it->second;
}

GlSampledState sampled(GLint program, GLint location) {
  GlSampledState s;
  // A sampler uniform's value is the number of the texture unit it reads from.
  q.uniform(static_cast<GLuint>(program), location, &s.unit);
  const GLint activeUnit = get(GL_ACTIVE_TEXTURE);
  // The binding queries answer for the active unit only, so that unit is made active for the
  // read-back and the former one restored at the end; otherwise the program's next texture bind
  // could land on the wrong unit.
  gl.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + s.unit));
  const GLint texture = get(GL_TEXTURE_BINDING_2D), samplerObject = get(GL_SAMPLER_BINDING);
  if (texture) {
    GLint w = 0, h = 0, below = 0;
    q.texLevel(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &s.format);
    q.texLevel(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    q.texLevel(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    q.texLevel(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &below);
    GLint maxLevel = 0;
    q.tex(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &maxLevel);
    // 512 x 300 gives 1, 300 x 512 gives 2, and 512 x 512 gives 3.
    s.powerOfTwo = (powerOfTwo(w) ? 1 : 0) | (powerOfTwo(h) ? 2 : 0);
    // Level 1 has width 0 when it was never defined, and a max level of 0 keeps sampling to the
    // base. The 2 stands for any chain, not for a count of levels.
    s.levels = below > 0 && maxLevel > 0 ? 2 : 1;
    const auto param = [&](GLenum p) {
      GLint v = 0;
      // A bound sampler object overrides the texture's own parameters, so it is asked first.
      if (samplerObject) q.sampler(static_cast<GLuint>(samplerObject), p, &v);
      else q.tex(GL_TEXTURE_2D, p, &v);
      return v;
    };
    s.minFilter = param(GL_TEXTURE_MIN_FILTER);
    s.magFilter = param(GL_TEXTURE_MAG_FILTER);
    s.wrapS = param(GL_TEXTURE_WRAP_S);
    s.wrapT = param(GL_TEXTURE_WRAP_T);
    // A depth texture's own comparison applies whatever the sampler object says.
    s.compare = param(GL_TEXTURE_COMPARE_MODE);
    if (!s.compare) q.tex(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &s.compare);
  }
  gl.ActiveTexture(static_cast<GLenum>(activeUnit));
  return s;
}

}  // namespace

// GL enumerants are printed as plain decimals: usual alpha blending reads "blend 770/771", for
// GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA.
std::string GlDrawState::describe() const {
  std::string s = "program " + std::to_string(program) + " target " + std::to_string(framebuffer) +
                  " mode " + std::to_string(mode);
  s += blend ? " blend " + std::to_string(blendSrc) + "/" + std::to_string(blendDst) : " opaque";
  s += depthTest ? " depth " + std::to_string(depthFunc) + (depthWrite ? " write" : " read") : " no-depth";
  s += cull ? " cull " + std::to_string(cullFace) + "/" + std::to_string(frontFace) : " no-cull";
  if (polygonOffset) s += " offset";
  // 15 is all four channels written, the common case, so it is not printed; a depth-only pass
  // shows "mask 0".
  if (colorMask != 15) s += " mask " + std::to_string(colorMask);
  for (const GlSampledState& t : sampled)
    if (t.unit >= 0)
      s += " | unit " + std::to_string(t.unit) + " format " + std::to_string(t.format) + " pot " +
           std::to_string(t.powerOfTwo) + " levels " + std::to_string(t.levels) + " filter " +
           std::to_string(t.minFilter) + "/" + std::to_string(t.magFilter) + " wrap " + std::to_string(t.wrapS) +
           "/" + std::to_string(t.wrapT) + (t.compare ? " compare" : "");
  return s;
}

GlDrawStates::GlDrawStates() : drawArrays_(gl.DrawArrays), drawElements_(gl.DrawElements) {
  if (active) throw std::logic_error("one GlDrawStates at a time");
  load(q.texLevel, "glGetTexLevelParameteriv");
  load(q.tex, "glGetTexParameteriv");
  load(q.sampler, "glGetSamplerParameteriv");
  load(q.activeUniform, "glGetActiveUniform");
  load(q.uniform, "glGetUniformiv");
  // Checked before the table is touched: a constructor that throws runs no destructor, so nothing
  // would put the draw pointers back.
  if (!q.texLevel || !q.tex || !q.sampler || !q.activeUniform || !q.uniform)
    throw std::runtime_error("this GL cannot report its draw state");
  // Program names can be reused after a deletion or in another context, so locations kept by an
  // earlier recorder may no longer fit.
  q.samplers.clear();
  active = this;
  noting = SDL_GL_GetCurrentContext();
  gl.DrawArrays = &GlDrawStates::drawArrays;
  gl.DrawElements = &GlDrawStates::drawElements;
}

GlDrawStates::~GlDrawStates() {
  gl.DrawArrays = drawArrays_;
  gl.DrawElements = drawElements_;
  active = nullptr;
}

void APIENTRY GlDrawStates::drawArrays(GLenum mode, GLint first, GLsizei count) {
  // Noted before the draw is passed on, while the state it will use is still in place.
  if (SDL_GL_GetCurrentContext() == noting) active->note(mode);
  active->drawArrays_(mode, first, count);
}

void APIENTRY GlDrawStates::drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  if (SDL_GL_GetCurrentContext() == noting) active->note(mode);
  active->drawElements_(mode, count, type, indices);
}

// Settings behind a disabled switch stay 0, so two draws with blending off count as one state even
// if their blend factors differ. The same goes for the depth function and the cull settings.
void GlDrawStates::note(GLenum mode) {
  ++draws_;
  GlDrawState s;
  s.program = get(GL_CURRENT_PROGRAM);
  s.framebuffer = get(GL_DRAW_FRAMEBUFFER_BINDING);
  s.mode = static_cast<GLint>(mode);
  s.blend = get(GL_BLEND);
  if (s.blend) {
    s.blendSrc = get(GL_BLEND_SRC_RGB);
    s.blendDst = get(GL_BLEND_DST_RGB);
    s.blendSrcAlpha = get(GL_BLEND_SRC_ALPHA);
    s.blendDstAlpha = get(GL_BLEND_DST_ALPHA);
  }
  s.depthTest = get(GL_DEPTH_TEST);
  if (s.depthTest) s.depthFunc = get(GL_DEPTH_FUNC);
  s.depthWrite = get(GL_DEPTH_WRITEMASK);
  s.cull = get(GL_CULL_FACE);
  if (s.cull) {
    s.cullFace = get(GL_CULL_FACE_MODE);
    s.frontFace = get(GL_FRONT_FACE);
  }
  s.polygonOffset = get(GL_POLYGON_OFFSET_FILL);
  GLint mask[4] = {};
  gl.GetIntegerv(GL_COLOR_WRITEMASK, mask);
  // Red is bit 0 and alpha bit 3: red and green alone give 3, all four give 15.
  s.colorMask = (mask[0] ? 1 : 0) | (mask[1] ? 2 : 0) | (mask[2] ? 4 : 0) | (mask[3] ? 8 : 0);
  const std::vector<GLint>& samplers = samplersOf(s.program);
  // Only the first two samplers fit in the state; unused slots keep unit -1.
  for (std::size_t i = 0; i < samplers.size() && i < s.sampled.size(); ++i) s.sampled[i] = sampled(s.program, samplers[i]);
  // A linear search over whole states keeps seen_ in first-drawn order; its cost grows with the
  // distinct states, not with the draws.
  if (std::find(seen_.begin(), seen_.end(), s) == seen_.end()) seen_.push_back(s);
}

}  // namespace eng
