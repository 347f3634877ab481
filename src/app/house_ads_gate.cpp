/*
 * Adapts the ad service to the engine's frame gates: one object owns the service and forwards the
 * gate calls to it. Ticks drive the ads, and the covering state they report decides whether the
 * gate holds. The service answers through two callbacks, into the engine's record and its log.
 */
#include "app/house_ads_gate.h"

#include <memory>

#include "platform/engine/engine.h"

namespace app {

namespace {

class HouseAdsGate final : public eng::FrameGate {
 public:
  HouseAdsGate(eng::Engine& e, const eng::HouseAdsConfig& config)
      : engine_(e),
        ads_(config, eng::HouseInventory::fromResources(),
             [&e](std::string_view object, std::string_view detail) { e.record("ads", object, detail); },
             [&e](std::string_view line) { e.log(line); }) {}

  eng::HouseAds& ads() { return ads_; }

  void tick(double unscaledTime) override {
    ads_.tick(unscaledTime);
    // The record says when the game goes under a covering ad and comes back.
    if (ads_.covering() != covering_) {
      // The two differ here, so flipping the flag equals copying the new state, and each change
      // seen is recorded once.
      covering_ = !covering_;
      engine_.record("ads", "game", covering_ ? "suspended" : "resumed");
    }
  }
  bool holds() const override { return ads_.covering(); }
  void takeInput(const eng::InputFrame& in) override { ads_.coveredInput(in); }
  void claimInput(eng::InputFrame& in) override { ads_.bannerInput(in); }
  void drawOver(eng::gui::DrawList& out, int w, int h) const override { ads_.overlay(out, w, h); }
  void prefetch(std::vector<std::string>& out) const override { ads_.prefetch(out); }

 private:
  eng::Engine& engine_;
  eng::HouseAds ads_;
  bool covering_ = false;
};

}  // namespace

eng::HouseAds& installHouseAds(eng::Engine& engine, const eng::HouseAdsConfig& config) {
  auto gate = std::make_unique<HouseAdsGate>(engine, config);
  // Taken before the move empties `gate`; the service itself stays put on the heap.
  eng::HouseAds& ads = gate->ads();
  engine.addGate(std::move(gate));
  engine.provide(ads);
  return ads;
}

eng::HouseAds* houseAds(const eng::Engine& engine) { return engine.findFacility<eng::HouseAds>(); }

}  // namespace app
