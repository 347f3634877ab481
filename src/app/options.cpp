/*
 * Turns the command line into an Options value, or into an exit code with the text to print.
 * parseOptions binds most options straight to the fields of Options; those that need a second
 * check, an inverted sense or a "not given" state go to locals first and are copied over once the
 * library's parse has succeeded. Nothing is printed here: help and version text go to `out`,
 * errors to `err`, and the caller acts on exitCode. Only the form of a value is judged, not
 * whether a named file or scene exists.
 */
#include "app/options.h"
#include "app/preflight.h"
#include "app/run_files.h"
#include "app/version.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <regex>

namespace app {

std::string versionLine() {
  std::string line = std::string("basketball ") + buildVersion();
  // Relies on buildCommit() giving an empty string, not null, when there is no commit; the
  // brackets are then left out too.
  if (*buildCommit()) line += std::string(" (git ") + buildCommit() + ")";
  return line;
}

namespace {

// Stricter than the 1.0 that the range check on --dt accepts: 0.5 gets through the parser and is
// turned down later in parseOptions. It is a float like Options::dt, so --dt 0.1 compares equal
// and passes.
constexpr float kMostFrameSeconds = 0.1f;

// Under the options: what a new player looks for first.
std::string helpFooter() {
  // sceneNames() reads the scene list from disk and puts a failure into words instead of throwing,
  // so the help still prints when the game's data cannot be found.
  return "\nScenes (for --scene): " + sceneNames() +
         "\n\nSaves (best scores, switches, the FrameRate setting) and the log of a windowed game live in\n  " +
         userFolder() +
         "\n(prefs.sqlite, basketball.log); delete prefs.sqlite to start afresh. A headless or\n"
         "autoplayed run uses a scratch store of its own, deleted at its end, unless --prefs names one.\n"
         "\nEnvironment:\n"
         "  BB_ASSETS        the game's data (scenes, styles), instead of the installed or built one\n"
         "  BB_BUILT_ASSETS  the generated art and sound, likewise\n"
         "  BB_CLASS_PATH    as --class-path\n"
         "  SDL_VIDEODRIVER  SDL's video driver (x11, wayland, offscreen)\n"
         "  SDL_AUDIODRIVER  SDL's audio driver (pulseaudio, alsa, pipewire; dummy for none)\n"
         "\nExamples:\n"
         "  basketball                                  play in a window\n"
         "  basketball --fullscreen --fps 30            fullscreen, holding 30 frames a second\n"
         "  basketball --headless --autoplay --frames 600 --screenshot shot.png\n"
         "                                              ten seconds of the game playing itself, no window\n";
}

}  // namespace

ParseResult parseOptions(int argc, const char* const* argv, std::string& out, std::string& err) {
  ParseResult r;
  Options& o = r.options;
  CLI::App cli{"Basketball: swipe to shoot, hold to power up."};
  cli.set_help_flag("-h,--help", "Print this help and exit");
  // A plain flag, so parsing goes on after it: "--version --fps 45" still ends as bad use.
  bool version = false;
  cli.add_flag("--version", version, "Print the version and exit");
  cli.add_flag("-v,--verbose", o.verbose, "Write the log's lines on standard error too");
  cli.add_flag("--headless", o.headless, "Run with no window, no GPU and no sound card");
  cli.add_option("--scene", o.scene, "First scene (default: position 0 of the scene list)");
  // Read as text: the library's own number parsing takes "010" for octal 8.
  std::string frames;
  cli.add_option("--frames", frames, "Stop after N frames");
  cli.add_option("--dt", o.dt, "Frame time in seconds (headless; default 1/60)")->check(CLI::Range(1e-5, 1.0));
  cli.add_option("--input", o.input, "Scripted input file");
  cli.add_option("--seed", o.seed, "Random seed");
  cli.add_option("--prefs", o.prefs,
                 "Preferences database file (default: the player's own; a scratch one for --headless and --autoplay)");
  cli.add_option("--log", o.log, "Debug log file (default: basketball.log or headless.log beside the saves)");
  cli.add_option("--state", o.state, "At exit, write the game's state as JSON to this file");
  cli.add_option("--record", o.record,
                 "Write what was asked of audio, animation, particles and the ad service, a line each");
  cli.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG (or a JPEG, for a name ending in .jpg)");
  cli.add_option("--stats", o.stats, "At exit, write frame timings and peak memory as JSON");
  std::string screen;
  cli.add_option("--screen", screen, "Screen size in pixels, WxH (default 1280x800)");
  std::string platform;
  cli.add_option("--platform", platform, "android, ios or desktop (default: the real one)")
      ->check(CLI::IsMember({"android", "ios", "desktop"}));
  cli.add_flag("--authoring", o.authoring, "Run as in the authoring tool");
  cli.add_flag("--autoplay", o.autoplay, "The game plays itself through real touches");
  bool noAdFill = false;
  cli.add_flag("--no-ad-fill", noAdFill, "No ad ever loads, as offline: every placement stays empty");
  cli.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
  cli.add_option("--class-path", o.classPath,
                 "Java class path: start a JVM for the native bridge (default: BB_CLASS_PATH, else none)");
  bool noVsync = false;
  cli.add_flag("--no-vsync", noVsync, "Do not wait for the display (for measuring frame times)");
  // 0 stands for "not given", which works because the check lets only 30 and 60 in.
  int fps = 0;
  cli.add_option("--fps", fps, "Frame rate to hold, 30 or 60 (default: the FrameRate setting, else the display's)")
      ->check(CLI::IsMember({30, 60}));
  // 0 is a length the check accepts, so "not given" has to be a value outside the range, -1.
  int matchTime = -1;
  cli.add_option("--match-time", matchTime, "Length of a timed match in seconds (default: the scene's)")
      ->check(CLI::Range(0, 3600));
  // The library's help signal derives from ParseError, so it must be caught first; the other way
  // round --help would end with code 2.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out = cli.help() + helpFooter();
    r.exitCode = 0;
    return r;
  } catch (const CLI::ParseError& e) {
    err = std::string(e.what()) + "\n\n" + cli.help();
    r.exitCode = 2;
    return r;
  }
  // Comes before the checks made by hand below, so "--version --frames 0" prints the version and
  // ends with 0.
  if (version) {
    out = versionLine() + "\n";
    r.exitCode = 0;
    return r;
  }
  // Sets exitCode on the shared result and returns a copy of it, so each failed check can end the
  // function in one statement. The options in that copy may be only partly filled.
  const auto badUse = [&](const std::string& what) {
    err = what + "\n\n" + cli.help();
    r.exitCode = 2;
    return r;
  };
  if (!frames.empty()) {
    // Nine digits at most keep the number inside even a 32-bit long, and the pattern is tested
    // first, so std::stol cannot throw. "010" gives 10; "0" fits the pattern but is refused by the
    // lower limit.
    static const std::regex decimal("^[0-9]{1,9}$");
    if (!std::regex_match(frames, decimal) || std::stol(frames) < 1)
      return badUse("--frames: expected a whole number from 1 to 999999999 in decimal, got '" + frames + "'");
    o.frames = std::stol(frames);
  }
  // The range check lets NaN through (no comparison with it is true).
  if (!std::isfinite(o.dt)) return badUse("--dt: expected a finite number of seconds");
  // A swipe must begin, move and end within its 0.5 s: frames longer than this leave no
  // room for one.
  if (o.dt > kMostFrameSeconds) {
    char text[160];
    std::snprintf(text, sizeof text, "--dt: expected at most %g seconds a frame (a swipe must fit in half a second), got %g",
                  double(kMostFrameSeconds), double(o.dt));
    return badUse(text);
  }
  o.vsync = !noVsync;
  if (fps) o.fps = fps;
  if (matchTime >= 0) o.matchTime = matchTime;
  o.adFill = !noAdFill;
  // Five digits a side keep std::stoi in range. "0x800" fits the pattern and is refused because a
  // side is below 1; "1280x800" gives m[1] = 1280 and m[2] = 800.
  if (!screen.empty()) {
    std::smatch m;
    static const std::regex re("^([0-9]{1,5})x([0-9]{1,5})$");
    if (!std::regex_match(screen, m, re) || std::stoi(m[1]) < 1 || std::stoi(m[2]) < 1)
      return badUse("--screen: expected WxH, for example 1280x800, got '" + screen + "'");
    o.screenWidth = std::stoi(m[1]);
    o.screenHeight = std::stoi(m[2]);
  }
  // The text is one of the three listed names by now, since the parser refused the rest. Without
  // the option the field stays empty, which leaves the choice to the real platform.
  if (!platform.empty()) {
    eng::Platform p;
    eng::parsePlatform(platform, p);
    o.platform = p;
  }
  return r;
}

}  // namespace app
