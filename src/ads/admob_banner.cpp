/*
 * Requests a banner when the first component wakes and keeps its handle in bannerView, which the
 * show and hide calls then work on. The class-wide flag created carries the fact that a banner was
 * requested over to later copies, whose own handle stays empty unless a request is made on them.
 */
#include "ads/admob_banner.h"

#include "ads/unit_id.h"
#include "platform/core/debug_log.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_manager.h"

bool AdmobBanner::created = false;

void AdmobBanner::awake() {
  if (ads::keepFirstCopy(*this, created)) {
    RequestBanner();
    created = true;
  }
  eng::Debug::log("AdmobBanner created");
  // A copy that made no request has no handle and leaves the banner's visibility alone.
  if (!bannerView) return;
  if (eng::SceneManager::activeSceneIndex() == 0) eng::Ads::showBanner(bannerView);
  else eng::Ads::hideBanner(bannerView);
}

void AdmobBanner::start() { eng::Debug::log("AdmobBanner scene start"); }

// Both public requests end here and differ only in position. The handle is stored before loading
// starts, since the load and later show or hide calls need it.
void AdmobBanner::request(eng::Ads::AdPosition position) {
  const std::string& unit = ads::selectUnitId(bannerViewID, AndroidBannerID, iOSBannerID);
  bannerView = eng::Ads::createBannerView(unit, eng::Ads::AdSize::banner(), position);
  eng::Ads::loadBanner(bannerView, eng::Ads::buildRequest());
}

void AdmobBanner::RequestBanner() { request(eng::Ads::AdPosition::Bottom); }
void AdmobBanner::RequestTopBanner() { request(eng::Ads::AdPosition::Top); }

void AdmobBanner::ShowAdmobBanner() {
  if (bannerView) eng::Ads::showBanner(bannerView);
}

void AdmobBanner::HideAdmobBanner() {
  if (bannerView) eng::Ads::hideBanner(bannerView);
}

void registerAdmobBanner() {
  eng::TypeBuilder<AdmobBanner>("AdmobBanner")
      .field("bannerViewID", &AdmobBanner::bannerViewID)
      .field("AndroidBannerID", &AdmobBanner::AndroidBannerID)
      .field("iOSBannerID", &AdmobBanner::iOSBannerID)
      .field("HauVbanner", &AdmobBanner::HauVbanner)
      .op("RequestBanner", &AdmobBanner::RequestBanner)
      .op("RequestTopBanner", &AdmobBanner::RequestTopBanner)
      .op("ShowAdmobBanner", &AdmobBanner::ShowAdmobBanner)
      .op("HideAdmobBanner", &AdmobBanner::HideAdmobBanner)
      .classValue("created", &AdmobBanner::created);
}
