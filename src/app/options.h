#pragma once
// The program's command line.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/application.h"

namespace app {

struct Options {
  bool headless = false;
  std::string scene;
  std::optional<long> frames;
  float dt = 1.f / 60.f;
  std::string input;
  std::uint32_t seed = 1;
  std::string prefs;
  std::string log;
  std::string state;
  std::string record;
  std::string screenshot;
  std::string stats;
  int screenWidth = 1280, screenHeight = 800;
  std::optional<eng::Platform> platform;
  bool authoring = false;
  bool autoplay = false;
  bool adFill = true;  // false: the house ads never fill, as offline
  bool fullscreen = false;
  bool vsync = true;
  std::optional<int> fps;  // 30 or 60: the frame rate to hold (default: the stored setting)
  std::optional<int> matchTime;  // seconds of a timed match, over the scene's (a short one for tests)
  std::string classPath;  // where the bridge's JVM finds the Java classes; empty: no JVM
  bool verbose = false;   // the log's lines on standard error too
};

// The stored setting for the frame rate: 30 saves battery, 60 (or none) follows the
// display.
inline constexpr const char* kFrameRateKey = "FrameRate";

// "basketball 1.0.0 (git 1a2b3c4)": the version the build was made as, and the commit
// when it was built from a checkout.
std::string versionLine();

// Returns the options, or the exit code to stop with (0 after --help or --version, 2 for
// bad use);
// usage and errors go to `out` / `err`.
struct ParseResult {
  Options options;
  std::optional<int> exitCode;
};
ParseResult parseOptions(int argc, const char* const* argv, std::string& out, std::string& err);

}  // namespace app
