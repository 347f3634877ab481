#pragma once
// A template object (a ball, say) that copies are made from.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace eng {

struct TypeInfo;

struct ComponentDesc {
  const TypeInfo* type = nullptr;
  nlohmann::json fields = nlohmann::json::object();
};

// One object as a scene or template file describes it.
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

class Template {
 public:
  Template() = default;
  explicit Template(std::shared_ptr<const ObjectDesc> d) : desc_(std::move(d)) {}
  bool valid() const { return bool(desc_); }
  // The template's name; empty for no template.
  std::string name() const { return desc_ ? desc_->name : std::string(); }
  const ObjectDesc& desc() const;  // throws MissingReferenceError when empty
  bool operator==(const Template& o) const { return desc_ == o.desc_; }

 private:
  std::shared_ptr<const ObjectDesc> desc_;
};

}  // namespace eng
