#pragma once
// Owns the run's current interstitial: the first is requested when the first
// interstitial object is created; every show attempt is followed by a fresh one.
#include <string>

#include "platform/ads/ads.h"
#include "platform/core/component.h"

class Interstitial : public eng::Component {
 public:
  eng::Ads::InterstitialAd interstitial;
  static bool created;
  std::string interstitialID;
  std::string AndroidBannerID;  // holds the interstitial unit, whatever the name says
  std::string iOSBannerID;
  std::string HuaVInterID;

  void awake() override;
  void start() override;
  void RequestInterstitial();
  void ShowAdmobInter();
};

void registerInterstitial();
