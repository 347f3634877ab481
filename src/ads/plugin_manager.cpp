#include "ads/plugin_manager.h"

namespace {
constexpr const char* kPluginClass = "com.corvalin.basketball.Plugins";
}

eng::NativeHandle PluginManager::jObject;

// The class handle goes when this returns, also when "instance" fails; the object stays.
// A null result stores the empty handle, so the next use asks again.
void PluginManager::acquire() {
  eng::NativeHandle cls = eng::Native::openClass(kPluginClass);
  jObject = eng::Native::callStatic(cls, "instance");
}

PluginManager::PluginManager() { acquire(); }

void PluginManager::ShareOnClickForGame() {
  if (jObject.empty()) acquire();
  eng::Native::call(jObject, "ShareOnClick");
}

void PluginManager::InitializeAdForGame(const std::string& pid) {
  if (jObject.empty()) acquire();
  eng::Native::call(jObject, "InitializeAd", {pid});
}
