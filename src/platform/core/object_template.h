#pragma once
// A template object (a ball, say) that copies are made from.
#include <memory>
#include <string>

#include "platform/core/errors.h"

namespace eng {

struct ObjectDesc;  // the loader's description of the object (scene/object_desc.h)

class Template {
 public:
  Template() = default;
  Template(std::shared_ptr<const ObjectDesc> d, std::string name) : desc_(std::move(d)), name_(std::move(name)) {}
  bool valid() const { return bool(desc_); }
  // The template's name; empty for no template.
  std::string name() const { return name_; }
  const ObjectDesc& desc() const {
    if (!desc_) throw MissingReferenceError("The template is missing");
    return *desc_;
  }
  bool operator==(const Template& o) const { return desc_ == o.desc_; }

 private:
  std::shared_ptr<const ObjectDesc> desc_;
  std::string name_;  // the description's, kept here so the ground floor needs no loader
};

}  // namespace eng
