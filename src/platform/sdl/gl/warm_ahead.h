#pragma once
// The warm-up drawn ahead, on a thread of its own, by a renderer of its own on a hidden
// twin of the window (SdlWindow::twin()). The two share the parts out: the twin draws from
// the front, and the window's renderer, on its still frames, draws again each part the twin
// has drawn (a driver that keeps its compiled code in a disk cache, as Mesa does, then
// reads it from there: a millisecond or so on the loop's thread instead of the tens that
// compiling takes) or, when the twin is not ahead of it and a scene waits for the
// warm-up, compiles one itself from the back, which the twin then leaves out. A driver without a disk cache compiles all again,
// as it would have anyway.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdl/gl/renderer.h"
#include "platform/sdl/gl/warm_up.h"

namespace eng {

// What a still frame of the window's renderer draws of the warm-up, whose parts
// [front, back) are left: the next from the front once the twin has drawn it and a few
// more, or has finished a few steps ago (the driver writes its disk cache on a thread of
// its own: read sooner, the part is compiled again); else, while a scene waits for the
// warm-up or the steps run on a thread the window's context is lent to (`sceneWaits`), the
// last one when the twin has not begun it, or always when the twin gave up before drawing
// it (compiled here); else nothing (the twin has all the rest in hand, or a still menu on
// the loop's thread waits for the twin's cheap parts rather than spend tens of
// milliseconds of a frame on a compile). Without a twin, the next from the front.
enum class WarmStep { Front, Back, Wait };
struct WarmTwin {
  std::size_t begun = 0, drawn = 0;  // parts from the first
  bool finished = false;
  bool settled = false;  // finished kWarmAheadLead steps ago or more
};
WarmStep nextWarmStep(std::size_t front, std::size_t back, const WarmTwin* twin, bool sceneWaits);
// How many parts the twin keeps drawn ahead of one the window's renderer reads.
constexpr std::size_t kWarmAheadLead = 2;

class GlWarmAhead {
 public:
  // Starts drawing the warm-up for these images (the catalog's) from its first part; null
  // where no twin window or no thread can be had.
  static std::unique_ptr<GlWarmAhead> start(const SdlWindow& window, GlRendererConfig config,
                                            std::vector<CatalogImage> images);
  // Stops after the part being drawn and waits for it; on the window's thread.
  ~GlWarmAhead();
  GlWarmAhead(const GlWarmAhead&) = delete;
  GlWarmAhead& operator=(const GlWarmAhead&) = delete;

  // Drawn all of its share, stopped, or given up.
  bool finished() const { return finished_; }
  // The parts begun and drawn so far, from the first on, and whether it has finished, read
  // together.
  WarmTwin progress();
  // Leaves this part and all after it to the window's renderer, unless the twin has begun
  // it already (or drawn it); true if it did. A twin that has finished leaves all.
  bool leave(std::size_t part);
  // Draws nothing after the part it is drawing; does not wait for it.
  void stop() { stop_ = true; }

 private:
  GlWarmAhead() = default;
  // The twin's thread, before it draws a part: false once the part is the window's.
  bool begin(std::size_t part);

  std::unique_ptr<SdlWindow> twin_;
  std::atomic<std::size_t> drawn_{0};
  std::atomic<bool> stop_{false}, finished_{false};
  std::mutex share_;
  std::size_t begun_ = 0;  // parts the twin has begun, from the first
  std::size_t left_ = static_cast<std::size_t>(-1);  // parts from here on are the window's
  std::thread thread_;
};

}  // namespace eng
