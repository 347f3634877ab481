#pragma once
// The warm-up drawn ahead, on a thread of its own, by a renderer of its own on a hidden
// twin of the window (SdlWindow::twin()). The window's renderer still draws each part of
// the warm-up itself on a still frame, but only after the twin has drawn it: a driver that
// keeps its compiled code in a disk cache (Mesa does) then reads it from there, a
// millisecond or so on the loop's thread instead of the tens that compiling takes. A
// driver without one compiles it again, as it would have anyway.
#include <atomic>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdl/gl/renderer.h"
#include "platform/sdl/gl/warm_up.h"

namespace eng {

class GlWarmAhead {
 public:
  // Starts drawing the warm-up for these images (the catalog's); null where no twin
  // window or no thread can be had.
  static std::unique_ptr<GlWarmAhead> start(const SdlWindow& window, GlRendererConfig config,
                                            std::vector<CatalogImage> images);
  // Stops after the part being drawn and waits for it; on the window's thread.
  ~GlWarmAhead();
  GlWarmAhead(const GlWarmAhead&) = delete;
  GlWarmAhead& operator=(const GlWarmAhead&) = delete;

  // Parts of the warm-up drawn so far, in its own order.
  std::size_t drawn() const { return drawn_; }
  // Drawn all, or given up.
  bool finished() const { return finished_; }

 private:
  GlWarmAhead() = default;
  std::unique_ptr<SdlWindow> twin_;
  std::atomic<std::size_t> drawn_{0};
  std::atomic<bool> stop_{false}, finished_{false};
  std::thread thread_;
};

}  // namespace eng
