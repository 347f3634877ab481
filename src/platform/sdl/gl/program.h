#pragma once
// A linked shader program. Sources are written once for GLSL 330 core and GLSL ES 300:
// the version line (and ES precisions) are put in front at build time.
#include <cstdint>
#include <memory>

#include "platform/sdl/gl/api.h"

namespace eng {

class GlProgramStore;

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Throws std::runtime_error with the compiler's log.
  void build(bool gles, const char* name, const char* vertex, const char* fragment) {
    begin(gles, name, vertex, fragment);
    end();
  }
  // The same in two halves: begin hands both stages and the link to the driver, end
  // waits for them and checks. Where the driver compiles in parallel
  // (GL_KHR_parallel_shader_compile), programs begun one after another compile together.
  void begin(bool gles, const char* name, const char* vertex, const char* fragment);
  void end();
  GLuint id() const { return id_; }
  // Uniform locations are looked up once, after build.
  GLint uniform(const char* name) const { return gl.GetUniformLocation(id_, name); }
  // Whether it was linked from a kept binary rather than compiled.
  bool fromBinary() const { return fromBinary_; }

  // Where every program built from now on, on any thread, is kept and looked for (null:
  // nowhere). Set before the first renderer is made.
  static void keepBinariesIn(std::shared_ptr<GlProgramStore> store);

 private:
  GLuint id_ = 0;
  bool fromBinary_ = false;
  std::uint64_t key_ = 0;  // of its sources, for the store
  GLuint vs_ = 0, fs_ = 0;
  const char* name_ = "";
};

}  // namespace eng
