#pragma once
// Our own ad service, standing in for the phone's ad network on desktop and in tests. It
// shows the game's own promotions in the ad places, with the network's timing: a load
// fills after a delay of unscaled time (or fails: no inventory, fill switched off, a
// malformed identifier), a shown interstitial or video ad covers the screen until its
// close button (shown after a moment) or the back key closes it. Every call is recorded.
// The engine ticks it once a frame and suspends the game while an ad covers it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/gui/draw.h"
#include "platform/input/state.h"
#include "platform/core/resources.h"

namespace eng {

struct HouseAdsConfig {
  bool fill = true;          // false: every load fails, as offline
  double fillDelay = 1.0;    // seconds of unscaled time from a load to its fill
  double closeDelay = 2.0;   // seconds before a covering ad shows its close button
  double videoLength = 5.0;  // the video card's countdown
  float density = 1.f;       // pixels per point
};

// The creatives: banners (320 x 50 points), full-screen interstitials, the video card and
// the pieces of the covering screen. An empty list means no fill of that kind.
struct HouseInventory {
  std::vector<Texture> banners, interstitials;
  Texture videoCard, closeButton, backdrop;
  static HouseInventory fromResources();  // what the art generator made
};

bool isWellFormedUnitId(std::string_view id);  // ca-app-pub-<16 digits>/<10 digits>
bool isWellFormedGameId(std::string_view id);  // 7 digits

class HouseAds {
 public:
  using Recorder = std::function<void(std::string_view object, std::string_view detail)>;
  using Logger = std::function<void(std::string_view line)>;
  HouseAds(HouseAdsConfig config, HouseInventory inventory, Recorder record, Logger log);

  // The service operations (see platform/ads/ads.h).
  Ads::BannerView createBannerView(std::string_view unitId, Ads::AdSize size, Ads::AdPosition position);
  Ads::AdRequest buildRequest();
  void loadBanner(Ads::BannerView b);
  void showBanner(Ads::BannerView b);
  void hideBanner(Ads::BannerView b);
  Ads::InterstitialAd createInterstitial(std::string_view unitId);
  void loadInterstitial(Ads::InterstitialAd a);
  bool isLoaded(Ads::InterstitialAd a);
  void showInterstitial(Ads::InterstitialAd a);
  void initializeVideoAds(std::string_view gameId, bool testMode);
  bool isVideoAdReady(std::string_view placement);
  void showVideoAd(std::string_view placement);

  // The platform's side, once a frame: fills the loads that are due (unscaled seconds).
  void tick(double now);
  // A full-screen ad is up: the game is suspended.
  bool covering() const { return cover_ != Cover::None; }
  // While covering: the close button (a tap released on it) and the back key.
  void coveredInput(const InputFrame& in);
  // While a banner shows: the touches that go down on it are the banner's from then to
  // their end, and the mouse over it is too; they leave the frame before the game reads it,
  // so a tap on the banner reaches no button under it. A tap that ends on it is recorded.
  void bannerInput(InputFrame& in);
  // The close button's box in screen pixels (origin top-left), once it shows.
  std::optional<Rect> closeBox(int screenW, int screenH) const;
  // The pictures on the screen now: the banners shown, and while an ad covers, its own.
  // A loaded ad's picture is not among them until it shows, so that what waits to be shown
  // holds no texels (a full-screen one is 2.6 MB), and it goes once the ad closes.
  void prefetch(std::vector<std::string>& out) const;
  // Appends the banner and any covering ad to a frame's GUI list, over everything.
  void overlay(gui::DrawList& out, int screenW, int screenH) const;

  // For tests and diagnostics.
  enum class State { Empty, Loading, Loaded, Failed, Shown };
  State bannerState(Ads::BannerView b) const;
  bool bannerVisible(Ads::BannerView b) const;  // shown and loaded: on screen
  State interstitialState(Ads::InterstitialAd a) const;
  const std::string& unitOf(Ads::BannerView b) const;
  const std::string& unitOf(Ads::InterstitialAd a) const;
  const HouseAdsConfig& config() const { return config_; }

 private:
  struct Slot {
    std::string unit;
    bool wellFormed = false;
    State state = State::Empty;
    double due = 0;
    Texture creative;
    bool shown = false;  // banners: show was asked last, not hide
    Ads::AdSize size;
    Ads::AdPosition position = Ads::AdPosition::Bottom;
  };
  enum class Cover { None, Interstitial, Video };
  Slot& banner(Ads::BannerView b);
  const Slot& banner(Ads::BannerView b) const;
  Slot& interstitial(Ads::InterstitialAd a);
  const Slot& interstitial(Ads::InterstitialAd a) const;
  void startLoad(Slot& s, const std::string& name);
  void finishLoad(Slot& s, const std::string& name, const std::vector<Texture>& pool, int& next);
  void close();
  bool closeShown() const;
  // A banner shown and loaded; the picture of the ad that covers (while one does).
  static bool onScreen(const Slot& b) { return b.shown && b.state == State::Loaded; }
  const Texture& coverPicture() const;
  // The shown banners' boxes in screen pixels (origin top-left).
  std::vector<std::pair<int, Rect>> bannerBoxes(int screenW, int screenH) const;
  void record(std::string_view object, std::string_view detail) const;
  static std::string bannerName(int id) { return "banner " + std::to_string(id); }
  static std::string interstitialName(int id) { return "interstitial " + std::to_string(id); }

  HouseAdsConfig config_;
  HouseInventory inventory_;
  Recorder record_;
  Logger log_;
  double now_ = 0;
  std::vector<Slot> banners_, interstitials_;
  std::vector<Texture> videoPool_;
  int nextBanner_ = 0, nextInterstitial_ = 0, nextVideo_ = 0;
  bool videoStarted_ = false;
  std::vector<int> bannerFingers_;  // touches that went down on a banner and have not ended
  Slot video_;
  Cover cover_ = Cover::None;
  int coverId_ = 0;
  double coverSince_ = 0;
};

}  // namespace eng
