#pragma once
// Starts the legacy banner plug-in when its scene starts and switches the banner on; the
// banner goes off when the component is disabled, also when its scene is left.
#include "platform/core/component.h"

class AdvertisementManager : public eng::Component {
 public:
  void start() override;
  void onDisable() override;
};

void registerAdvertisementManager();
