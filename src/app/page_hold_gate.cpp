#include "app/page_hold_gate.h"

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/frame_gate.h"
#include "platform/sdl/host.h"

namespace app {

namespace {

class PageHoldGate final : public eng::FrameGate {
 public:
  explicit PageHoldGate(eng::Engine& e) : engine_(e) {}
  void tick(double) override {
    // The record says when the page holds the game and lets it go.
    if (eng::host::holdsGame() != held_) {
      held_ = !held_;
      engine_.record("page", "game", held_ ? "held" : "let go");
    }
  }
  bool holds() const override { return held_; }

 private:
  eng::Engine& engine_;
  bool held_ = false;
};

}  // namespace

void installPageHold(eng::Engine& engine) { engine.addGate(std::make_unique<PageHoldGate>(engine)); }

}  // namespace app
