// The least a windowed start can cost with this machine's GL: an SDL window, a GL
// context, one clear and one swap, nothing of the game. bench/measure.sh compares the
// game's first frame and peak memory with this.
//   gl_floor [--stats FILE] [--screen WxH]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/sdl/gl_api.h"
#include "platform/sdl/sdl_window.h"

namespace {

const auto kStart = std::chrono::steady_clock::now();

double peakResidentMB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return double(ru.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string statsPath;
  eng::WindowConfig wc;
  wc.title = "gl_floor";
  wc.vsync = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--stats")) statsPath = argv[i + 1];
    else if (!std::strcmp(argv[i], "--screen")) std::sscanf(argv[i + 1], "%dx%d", &wc.width, &wc.height);
  }
  try {
    eng::SdlWindow window(wc);
    eng::gl.ClearColor(0.1f, 0.1f, 0.15f, 1.f);
    eng::gl.Clear(GL_COLOR_BUFFER_BIT);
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
