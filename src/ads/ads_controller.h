#pragma once
// The ad placements of a scene: at its start it finds the two ad components, starts the
// video-ad service and shows or hides the banner by the scene's position in the list;
// "showAdmobInter" shows the loaded interstitial, if any, and requests a fresh one.
#include "ads/admob_banner.h"
#include "ads/interstitial.h"
#include "platform/core/component.h"

class AdsController : public eng::Component {
 public:
  eng::Ref<Interstitial> inter;
  eng::Ref<AdmobBanner> banner;

  void start() override;
  void ShowAdmobBanner();
  void HideAdmobBanner();
  void showAdmobInter();
  void ShowVideoAd();
};

void registerAdsController();
