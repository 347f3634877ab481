#include "platform/sdl/gl/warm_ahead.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>

#include "platform/sdl/host.h"
#include "platform/sdl/sdl_window.h"

namespace eng {

WarmStep nextWarmStep(std::size_t front, std::size_t back, const WarmTwin* twin, bool sceneWaits) {
  if (!twin) return WarmStep::Front;
  if (twin->drawn >= front + 1 + (twin->settled ? 0 : kWarmAheadLead)) return WarmStep::Front;
  if (twin->finished && back > twin->drawn) return WarmStep::Back;
  return sceneWaits && back > twin->begun ? WarmStep::Back : WarmStep::Wait;
}

#if !defined(__EMSCRIPTEN__)
namespace {

// Mesa told to keep no disk cache (as tests do): the twin would compile for nothing. Read
// as Mesa reads it.
bool driverKeepsNoCache() {
  const char* v = std::getenv("MESA_SHADER_CACHE_DISABLE");
  std::string s = v ? v : "";
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s == "1" || s == "true" || s == "y" || s == "yes";
}

}  // namespace
#endif

std::unique_ptr<GlWarmAhead> GlWarmAhead::start(const SdlWindow& window, GlRendererConfig config,
                                                std::vector<CatalogImage> images) {
#if defined(__EMSCRIPTEN__)
  // A page's GL context belongs to its canvas, on the page's one thread.
  (void)window, (void)config, (void)images;
  return nullptr;
#else
  if (!host::hasThreads() || driverKeepsNoCache()) return nullptr;
  std::unique_ptr<GlWarmAhead> a(new GlWarmAhead);
  a->twin_ = window.twin();
  if (!a->twin_) return nullptr;
  // Only the warm-up's draws: nothing read ahead, no states noted.
  config.preloadTextures = false;
  config.readAheadFrom.clear();
  config.noteDrawStates = false;
  try {
    a->thread_ = std::thread([w = a.get(), config = std::move(config), images = std::move(images)] {
      if (w->twin_->bindHere()) {
        try {
          GlRenderer twin(*w->twin_, config);
          twin.drawWarmUp(images, [w](std::size_t part) { return w->begin(part); }, w->drawn_);
        } catch (const std::exception&) {
          // A renderer that cannot be made here leaves the warm-up to the window's.
        }
        w->twin_->release();
      }
      w->finished_ = true;
    });
  } catch (const std::system_error&) {
    return nullptr;  // no thread to be had now (a process or memory limit): no twin
  }
  return a;
#endif
}

bool GlWarmAhead::begin(std::size_t part) {
  const std::lock_guard<std::mutex> lock(share_);
  if (stop_ || part >= left_) return false;
  begun_ = part + 1;
  return true;
}

WarmTwin GlWarmAhead::progress() {
  const std::lock_guard<std::mutex> lock(share_);
  // Finished read first: a twin that has finished has drawn all it will.
  const bool done = finished_;
  return {begun_, drawn_, done};
}

bool GlWarmAhead::leave(std::size_t part) {
  const std::lock_guard<std::mutex> lock(share_);
  if (part < begun_ && !finished_) return false;
  left_ = std::min(left_, part);
  return true;
}

GlWarmAhead::~GlWarmAhead() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

}  // namespace eng
