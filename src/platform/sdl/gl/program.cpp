/*
 * Compiles and links a shader program in two steps, so that several can be in progress at once.
 * begin() issues the work without asking how it went; end() asks, and throws with the driver's log
 * if a stage or the link failed. With a store set, begin() first tries a binary from it, and end()
 * hands newly linked programs over. All programs share that one store.
 */
#include "platform/sdl/gl/program.h"

#include <stdexcept>
#include <string>

#include "platform/sdl/gl/program_store.h"

namespace eng {
namespace {

constexpr const char* kCoreHeader = "#version 330 core\n";
// ES fragment shaders have no default precision for float or sampler2DShadow and would not compile
// without these lines.
constexpr const char* kEsHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";

std::shared_ptr<GlProgramStore> gStore;

const char* header(bool gles) { return gles ? kEsHeader : kCoreHeader; }

GLuint compile(GLenum type, bool gles, const char* source) {
  const GLuint s = gl.CreateShader(type);
  const char* parts[2] = {header(gles), source};
  gl.ShaderSource(s, 2, parts, nullptr);
  gl.CompileShader(s);
  return s;
}

// The compiler's complaint about a stage, or "" when it compiled.
std::string stageError(GLuint s) {
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return "";
  char log[2048] = {};
  gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
  return log;
}

}  // namespace

void GlProgram::keepBinariesIn(std::shared_ptr<GlProgramStore> store) { gStore = std::move(store); }

void GlProgram::begin(bool gles, const char* name, const char* vertex, const char* fragment) {
  name_ = name;
  fromBinary_ = false;
  if (gStore) {
    // The store is given the texts as the compiler would see them, header included, so the desktop
    // and ES forms of a shader differ.
    key_ = gStore->key(header(gles) + std::string(vertex), header(gles) + std::string(fragment));
    id_ = gl.CreateProgram();
    if (gStore->load(id_, name, key_)) {
      fromBinary_ = true;  // linked: nothing to compile or check
      return;
    }
    gl.DeleteProgram(id_);  // a refused binary may leave its program in any state
  }
  vs_ = compile(GL_VERTEX_SHADER, gles, vertex);
  fs_ = compile(GL_FRAGMENT_SHADER, gles, fragment);
  id_ = gl.CreateProgram();
  if (gStore) gStore->willKeep(id_);
  gl.AttachShader(id_, vs_);
  gl.AttachShader(id_, fs_);
  gl.LinkProgram(id_);
}

void GlProgram::end() {
  if (fromBinary_) return;
  // Status queries are what wait for a compile that runs in parallel.
  const std::string vsError = stageError(vs_), fsError = stageError(fs_);
  // The logs are read by now, and GL keeps an attached shader until its program lets go of it.
  gl.DeleteShader(vs_);
  gl.DeleteShader(fs_);
  vs_ = fs_ = 0;
  // Stages are reported before the link, since a failed stage fails the link too and its log says
  // why. id_ stays set on a throw, for the destructor to free.
  if (!vsError.empty()) throw std::runtime_error(std::string("shader ") + name_ + " (vertex): " + vsError);
  if (!fsError.empty()) throw std::runtime_error(std::string("shader ") + name_ + " (fragment): " + fsError);
  GLint ok = 0;
  gl.GetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl.GetProgramInfoLog(id_, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("shader ") + name_ + " (link): " + log);
  }
  // Reached only after a good link, so a broken program is not stored.
  if (gStore) gStore->keep(id_, name_, key_);
}

GlProgram::~GlProgram() {
  if (id_) gl.DeleteProgram(id_);
}

}  // namespace eng
