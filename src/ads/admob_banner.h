#pragma once
// Owns the run's one banner ad: requested when the first banner object is created, kept
// across scene loads, shown at position 0 of the scene list and hidden elsewhere.
#include <string>

#include "platform/ads/ads.h"
#include "platform/core/component.h"

class AdmobBanner : public eng::Component {
 public:
  eng::Ads::BannerView bannerView;
  static bool created;
  std::string bannerViewID;
  std::string AndroidBannerID;
  std::string iOSBannerID;
  std::string HauVbanner;

  void awake() override;
  void start() override;
  void RequestBanner();
  void RequestTopBanner();
  void ShowAdmobBanner();
  void HideAdmobBanner();

 private:
  void request(eng::Ads::AdPosition position);
};

void registerAdmobBanner();
