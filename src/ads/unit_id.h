#pragma once
// The ad unit identifier by platform: Android's or iOS's is written into the target field
// and used; any other platform uses the target field's stored value as it stands.
#include <string>

#include "platform/core/application.h"
#include "platform/core/component.h"

namespace ads {

inline const std::string& selectUnitId(std::string& target, const std::string& android, const std::string& ios) {
  switch (eng::Application::platform()) {
    case eng::Platform::Android: target = android; break;
    case eng::Platform::IPhone: target = ios; break;
    case eng::Platform::Desktop: break;
  }
  return target;
}

// The process-wide copy rule of the two ad objects: the first one is kept across scene
// loads and requests its ad; a later copy destroys its own object at once. True for the first.
bool keepFirstCopy(eng::Component& c, bool& created);

}  // namespace ads
