#pragma once
// The ad services as the game's components see them: banner views and interstitials of
// the mobile ad network, and the video-ad service. Handles live for the whole process;
// no call waits: a load runs in the background, and a load that fails only means the ad
// is not loaded. Unit identifiers and the game identifier are never logged or shown.
#include <string_view>

namespace eng::Ads {

enum class AdPosition { Top, Bottom };

struct AdSize {
  int width = 320, height = 50;  // points; the display's density scales them to pixels
  static constexpr AdSize banner() { return {320, 50}; }
};

struct BannerView {
  int id = 0;  // 0: none
  explicit operator bool() const { return id != 0; }
  bool operator==(const BannerView&) const = default;
};

struct InterstitialAd {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const InterstitialAd&) const = default;
};

// Every option at its default.
struct AdRequest {};

BannerView createBannerView(std::string_view unitId, AdSize size, AdPosition position);
AdRequest buildRequest();
void loadBanner(BannerView banner, const AdRequest& request);
void showBanner(BannerView banner);
void hideBanner(BannerView banner);

InterstitialAd createInterstitial(std::string_view unitId);
void loadInterstitial(InterstitialAd ad, const AdRequest& request);
bool isLoaded(InterstitialAd ad);
// Full-screen over the game; the service closes it, and the game gets no callback.
void showInterstitial(InterstitialAd ad);

// Calls after the first in a process are ignored.
void initializeVideoAds(std::string_view gameId, bool testMode);
// An empty placement is the default one.
bool isVideoAdReady(std::string_view placement = {});
void showVideoAd(std::string_view placement = {});

}  // namespace eng::Ads
