#pragma once
// The app's own Android plug-in (share action, ad set-up), reached through one plug-in
// object that is fetched once and kept for the rest of the process.
#include <string>

#include "platform/bridge/bridge.h"

class PluginManager {
 public:
  // Empty until the first fetch; every construction fetches it again.
  static eng::NativeHandle jObject;

  PluginManager();
  static void ShareOnClickForGame();
  static void InitializeAdForGame(const std::string& pid);

 private:
  static void acquire();
};
