#pragma once
// The house ad service (platform/ads/house_ads.h) in front of the game: one of the loop's
// frame gates, holding the game still while a full-screen ad covers it, and the service
// the ad facade (Ads::) finds in the running loop.
#include "platform/ads/house_ads.h"

namespace eng {
class Engine;
}

namespace app {

// Makes the service with the art generator's inventory, installs it in `engine` as a gate
// and a facility, and returns it (the engine keeps it). Its calls go to the engine's
// record as "ads" lines, its diagnostics to the log.
eng::HouseAds& installHouseAds(eng::Engine& engine, const eng::HouseAdsConfig& config = {});
// The service installed in `engine`, or nullptr.
eng::HouseAds* houseAds(const eng::Engine& engine);

}  // namespace app
