/*
 * Requests an interstitial when the first copy of the component awakes and tries to show it when a
 * copy starts in scene 1 or 2. The ad handle belongs to the instance, while the created flag is
 * shared by the copies.
 */
#include "ads/interstitial.h"

#include "ads/unit_id.h"
#include "platform/core/debug_log.h"
#include "platform/core/registry.h"
#include "platform/scene/scene_manager.h"

bool Interstitial::created = false;

void Interstitial::awake() {
  if (ads::keepFirstCopy(*this, created)) {
    RequestInterstitial();
    // Set after the request returns, so an exception there leaves the flag false and a later copy
    // can try again.
    created = true;
  }
  eng::Debug::log("Interstitial created");
}

void Interstitial::start() {
  eng::Debug::log("Interstitial scene start");
  const int p = eng::SceneManager::activeSceneIndex();
  if (p == 1 || p == 2) ShowAdmobInter();
}

void Interstitial::RequestInterstitial() {
  // On Android and iOS this overwrites interstitialID with that platform's field; on desktop the
  // stored value is used.
  const std::string& unit = ads::selectUnitId(interstitialID, AndroidBannerID, iOSBannerID);
  interstitial = eng::Ads::createInterstitial(unit);  // the previous one is dropped
  eng::Ads::loadInterstitial(interstitial, eng::Ads::buildRequest());
}

void Interstitial::ShowAdmobInter() {
  eng::Debug::log("Showing Admob Interstitial");
  if (eng::Ads::isLoaded(interstitial)) {
    eng::Ads::showInterstitial(interstitial);
  } else {
    eng::Debug::log("Not Loaded AdmobInter");
  }
}

void registerInterstitial() {
  eng::TypeBuilder<Interstitial>("Interstitial")
      .field("interstitialID", &Interstitial::interstitialID)
      .field("AndroidBannerID", &Interstitial::AndroidBannerID)
      .field("iOSBannerID", &Interstitial::iOSBannerID)
      .field("HuaVInterID", &Interstitial::HuaVInterID)
      .op("RequestInterstitial", &Interstitial::RequestInterstitial)
      .op("ShowAdmobInter", &Interstitial::ShowAdmobInter)
      .classValue("created", &Interstitial::created);
}
