// The least a windowed start can cost with this machine's GL: an SDL window, a GL
// context, one clear and one swap, nothing of the game. With --quad also the least any
// picture costs: one shader and one blended, textured quad over the whole window.
// bench/measure.sh compares the game's first frame and peak memory with both.
//   gl_floor [--quad] [--stats FILE] [--screen WxH]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/sdl/gl/api.h"
#include "platform/sdl/gl/buffers.h"
#include "platform/sdl/gl/program.h"
#include "platform/sdl/gl/texture_cache.h"
#include "platform/sdl/sdl_window.h"

namespace {

const auto kStart = std::chrono::steady_clock::now();

const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
out vec2 vUv;
void main() {
  vUv = aPos * 0.5 + 0.5;
  gl_Position = vec4(aPos, 0.0, 1.0);
}
)";
const char* kFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv); }
)";

double peakResidentMB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return double(ru.ru_maxrss) / 1024.0;
}

void drawQuad(bool gles) {
  static eng::GlProgram program;
  static eng::GlVertexArray quad;
  program.build(gles, "floor", kVertex, kFragment);
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  quad.create({{0, 2, 0}}, 2 * sizeof(float), false);
  quad.upload(corners, sizeof corners);
  const unsigned char pixels[16] = {200, 120, 40, 255, 40, 120, 200, 255, 40, 120, 200, 255, 200, 120, 40, 255};
  eng::uploadTexture(pixels, 2, 2, false, false);
  eng::gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  eng::gl.Enable(GL_BLEND);
  eng::gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  eng::gl.UseProgram(program.id());
  quad.bind();
  eng::gl.DrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace

int main(int argc, char** argv) {
  std::string statsPath;
  bool quad = false;
  eng::WindowConfig wc;
  wc.title = "gl_floor";
  wc.vsync = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--quad")) quad = true;
    else if (!std::strcmp(argv[i], "--stats") && i + 1 < argc) statsPath = argv[++i];
    else if (!std::strcmp(argv[i], "--screen") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &wc.width, &wc.height);
  }
  try {
    eng::SdlWindow window(wc);
    eng::gl.ClearColor(0.1f, 0.1f, 0.15f, 1.f);
    eng::gl.Clear(GL_COLOR_BUFFER_BIT);
    if (quad) drawQuad(window.gles());
    window.present();
    const double firstFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count();
    const double firstFrameUnixMs = std::chrono::duration<double, std::milli>(
                                        std::chrono::system_clock::now().time_since_epoch()).count();
    const char* renderer = reinterpret_cast<const char*>(eng::gl.GetString(GL_RENDERER));
    char json[512];
    std::snprintf(json, sizeof json,
                  "{\n  \"firstFrameMs\": %.3f,\n  \"firstFrameUnixMs\": %.3f,\n  \"peakResidentMB\": %.3f,\n"
                  "  \"renderer\": \"%s\"\n}\n",
                  firstFrameMs, firstFrameUnixMs, peakResidentMB(), renderer ? renderer : "?");
    if (statsPath.empty()) std::fputs(json, stdout);
    else std::ofstream(statsPath) << json;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gl_floor: %s\n", e.what());
    return 1;
  }
  return 0;
}
