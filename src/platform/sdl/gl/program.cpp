#include "platform/sdl/gl/program.h"

#include <stdexcept>
#include <string>

namespace eng {
namespace {

constexpr const char* kCoreHeader = "#version 330 core\n";
constexpr const char* kEsHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";

GLuint compile(GLenum type, bool gles, const char* source, const char* name) {
  const GLuint s = gl.CreateShader(type);
  const char* parts[2] = {gles ? kEsHeader : kCoreHeader, source};
  gl.ShaderSource(s, 2, parts, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
    gl.DeleteShader(s);
    throw std::runtime_error(std::string("shader ") + name +
                             (type == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log);
  }
  return s;
}

}  // namespace

void GlProgram::build(bool gles, const char* name, const char* vertex, const char* fragment) {
  const GLuint vs = compile(GL_VERTEX_SHADER, gles, vertex, name);
  GLuint fs = 0;
  try {
    fs = compile(GL_FRAGMENT_SHADER, gles, fragment, name);
  } catch (...) {
    gl.DeleteShader(vs);
    throw;
  }
  id_ = gl.CreateProgram();
  gl.AttachShader(id_, vs);
  gl.AttachShader(id_, fs);
  gl.LinkProgram(id_);
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl.GetProgramInfoLog(id_, sizeof log, nullptr, log);
    throw std::runtime_error(std::string("shader ") + name + " (link): " + log);
  }
}

GlProgram::~GlProgram() {
  if (id_) gl.DeleteProgram(id_);
}

}  // namespace eng
