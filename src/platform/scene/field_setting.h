#pragma once
// A value set over what the scene files store, on every component of a type the scenes
// make, e.g. {"Score", "totalTime", "20"} for a short timed match. The value is JSON text.
#include <string>

namespace eng {

struct FieldSetting {
  std::string type, field, value;
};

}  // namespace eng
