#pragma once
// A resource name (mesh, texture) held once for the whole program: a copy is a pointer and
// two names compare by address, so a frame can carry and compare its meshes' names without
// copying text every frame. Made from text once, where a scene or a test names it.
#include <string>
#include <string_view>

namespace eng {

class Name {
 public:
  Name() = default;  // the empty name
  Name(std::string_view text);
  Name(const std::string& text) : Name(std::string_view(text)) {}
  Name(const char* text) : Name(std::string_view(text)) {}

  const std::string& str() const { return text_ ? *text_ : emptyText(); }
  operator const std::string&() const { return str(); }
  bool empty() const { return !text_; }
  const char* c_str() const { return str().c_str(); }

  bool operator==(const Name& o) const { return text_ == o.text_; }

 private:
  static const std::string& emptyText();
  const std::string* text_ = nullptr;  // none for the empty name
};

}  // namespace eng
