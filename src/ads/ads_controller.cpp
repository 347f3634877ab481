/*
 * Looks up the scene's two ad components at start and sends the later show and hide calls through
 * those references. The banner calls do nothing without a live component or view, while the
 * interstitial call relies on the lookup having succeeded.
 */
#include "ads/ads_controller.h"

#include "platform/core/build_settings.h"
#include "platform/core/debug_log.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_manager.h"

void AdsController::start() {
  // A missing object ends the step here, with the missing-reference error.
  inter = eng::GameObject::find("Interstitial")->getComponentRef<Interstitial>();
  banner = eng::GameObject::find("AdmobBanner")->getComponentRef<AdmobBanner>();
  eng::Ads::initializeVideoAds(eng::Build::setting("videoGameID"), false);
  const int p = eng::SceneManager::activeSceneIndex();
  // Index 0 shows the banner and 1 to 3 hide it; any other index, such as 4, calls neither, so
  // this step leaves the banner as it was.
  if (p == 0) ShowAdmobBanner();
  else if (p >= 1 && p <= 3) HideAdmobBanner();
}

void AdsController::ShowAdmobBanner() {
  if (AdmobBanner* b = banner.tryGet(); b && b->bannerView) eng::Ads::showBanner(b->bannerView);
}

void AdsController::HideAdmobBanner() {
  if (AdmobBanner* b = banner.tryGet(); b && b->bannerView) eng::Ads::hideBanner(b->bannerView);
}

void AdsController::showAdmobInter() {
  inter->ShowAdmobInter();
  inter->RequestInterstitial();
}

void AdsController::ShowVideoAd() {
  if (eng::Ads::isVideoAdReady()) eng::Ads::showVideoAd();
  // Logged whether or not a video was ready, so the line records the call, not a showing.
  eng::Debug::log("ShowVideoAd");
}

void registerAdsController() {
  eng::TypeBuilder<AdsController>("AdsController")
      .field("inter", &AdsController::inter)
      .field("banner", &AdsController::banner)
      .op("ShowAdmobBanner", &AdsController::ShowAdmobBanner)
      .op("HideAdmobBanner", &AdsController::HideAdmobBanner)
      .op("showAdmobInter", &AdsController::showAdmobInter)
      .op("ShowVideoAd", &AdsController::ShowVideoAd);
}
