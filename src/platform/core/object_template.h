#pragma once
// A template object (a ball, say) that copies are made from.
#include <memory>
#include <string>

namespace eng {

struct ObjectDesc;  // the loader's description of the object (scene/object_desc.h)

class Template {
 public:
  Template() = default;
  explicit Template(std::shared_ptr<const ObjectDesc> d) : desc_(std::move(d)) {}
  bool valid() const { return bool(desc_); }
  // The template's name; empty for no template.
  std::string name() const;
  const ObjectDesc& desc() const;  // throws MissingReferenceError when empty
  bool operator==(const Template& o) const { return desc_ == o.desc_; }

 private:
  std::shared_ptr<const ObjectDesc> desc_;
};

}  // namespace eng
