#include "platform/core/name.h"

#include <mutex>
#include <unordered_set>

namespace eng {

namespace {
// Elements of an unordered_set keep their address while it grows. Never freed: names live
// as long as the program, and a name may outlive any one engine.
struct NameTable {
  std::mutex lock;
  std::unordered_set<std::string> names;
};
NameTable& table() {
  static NameTable* t = new NameTable;
  return *t;
}
}  // namespace

const std::string& Name::emptyText() {
  static const std::string empty;
  return empty;
}

Name::Name(std::string_view text) {
  if (text.empty()) return;
  NameTable& t = table();
  const std::lock_guard hold(t.lock);
  text_ = &*t.names.emplace(text).first;
}

}  // namespace eng
