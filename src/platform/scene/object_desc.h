#pragma once
// One object as a scene or template file describes it, with its components' field
// values still in JSON: the loader's own view of a Template.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/core/object_template.h"

namespace eng {

struct TypeInfo;

struct ComponentDesc {
  const TypeInfo* type = nullptr;
  nlohmann::json fields = nlohmann::json::object();
};

struct ObjectDesc {
  std::string name;
  std::string tag;
  bool active = true;
  std::string parent;  // scene files: path of the parent object, empty for a root
  Vec3 position{0}, rotation{0} /* Euler degrees */, scale{1};
  std::vector<ComponentDesc> components;
  std::vector<ObjectDesc> children;  // template files nest their children
  std::string file;                  // where it was read, for error messages
};

}  // namespace eng
