// The ad operations, over the service the running loop installed.
#include "platform/ads/ads.h"
#include "platform/ads/house_ads.h"
#include "platform/core/loop.h"

namespace eng {

namespace Ads {
namespace {
// Looked up afresh on each call, so the operations follow whichever loop is current and keep no
// reference to an earlier loop's service. A loop must therefore be current before any of them is
// called, and a handle has meaning only to the service that issued it.
HouseAds& service() { return Loop::current().facility<HouseAds>(); }
}  // namespace

BannerView createBannerView(std::string_view unitId, AdSize size, AdPosition position) {
  return service().createBannerView(unitId, size, position);
}
AdRequest buildRequest() { return service().buildRequest(); }
// The request carries no options, so it is dropped here; loadInterstitial does the same.
void loadBanner(BannerView banner, const AdRequest&) { service().loadBanner(banner); }
void showBanner(BannerView banner) { service().showBanner(banner); }
void hideBanner(BannerView banner) { service().hideBanner(banner); }
InterstitialAd createInterstitial(std::string_view unitId) { return service().createInterstitial(unitId); }
void loadInterstitial(InterstitialAd ad, const AdRequest&) { service().loadInterstitial(ad); }
bool isLoaded(InterstitialAd ad) { return service().isLoaded(ad); }
void showInterstitial(InterstitialAd ad) { service().showInterstitial(ad); }
void initializeVideoAds(std::string_view gameId, bool testMode) { service().initializeVideoAds(gameId, testMode); }
bool isVideoAdReady(std::string_view placement) { return service().isVideoAdReady(placement); }
void showVideoAd(std::string_view placement) { service().showVideoAd(placement); }
}  // namespace Ads

}  // namespace eng
