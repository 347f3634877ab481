#include "ads/advertisement_manager.h"

#include <string>

#include "ads/native_config.h"
#include "ads/native_ids.h"
#include "platform/bridge/bridge.h"
#include "platform/core/registry.h"

namespace {

// The plug-in's constants; its two positions are Android's gravity values.
constexpr int BANNER = 0;
constexpr int HORIZONTAL = 1;
constexpr int TOP = 48;
constexpr int CENTER_HORIZONTAL = 1;
constexpr bool kTesting = false;
constexpr int SLIDE_IN_LEFT = 0;
constexpr int FADE_OUT = 1;
constexpr int LOW = 1;

eng::NativeHandle bannerPlugin() { return eng::Native::openClass(std::string(native_config::kBannerPluginClass)); }

}  // namespace

// Only the first start in a process takes effect on the plug-in's side; later ones are
// ignored there, so every scene start may ask.
void AdvertisementManager::start() {
  eng::NativeHandle plugin = bannerPlugin();
  const std::string& publisher = NativeIds::publisherId();  // checked before the plug-in is asked
  eng::Native::callStatic(plugin, "start",
                          {publisher, BANNER, HORIZONTAL, TOP,
                           CENTER_HORIZONTAL, kTesting, SLIDE_IN_LEFT, FADE_OUT, LOW});
  eng::Native::callStatic(plugin, "enableAds");
}

void AdvertisementManager::onDisable() { eng::Native::callStatic(bannerPlugin(), "disableAds"); }

void registerAdvertisementManager() { eng::TypeBuilder<AdvertisementManager>("AdvertisementManager"); }
