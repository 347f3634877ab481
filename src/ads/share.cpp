#include "ads/share.h"

#include <string>

#include "ads/native_config.h"
#include "ads/native_ids.h"
#include "platform/bridge/bridge.h"
#include "platform/core/registry.h"

namespace {
constexpr const char* kPluginClass = "com.corvalin.myplugin.Plugins";
}

// Fetched afresh on every call; both handles go when it returns.
void Share::share() {
  eng::NativeHandle cls = eng::Native::openClass(kPluginClass);
  eng::NativeHandle plugin = eng::Native::callStatic(cls, "instance");
  eng::Native::call(plugin, "ShareOnClick");
}

// The wrapper is released before a failure of "loadAd" reaches the caller: it is a local
// of this frame.
void Share::leadBolt() {
  eng::NativeHandle player = eng::Native::openClass(std::string(native_config::kPlayerClass));
  const std::string& section = NativeIds::sectionId();  // checked before the Java side is asked
  eng::NativeHandle activity = eng::Native::getStatic(player, native_config::kPlayerActivityField);
  eng::NativeHandle wrapper = eng::Native::construct(native_config::kPartnerAdClass, {activity});
  eng::Native::call(wrapper, "loadAd", {section});
  eng::Native::release(wrapper);
}

void registerShare() {
  eng::TypeBuilder<Share>("Share").op("share", &Share::share).op("leadBolt", &Share::leadBolt);
}
