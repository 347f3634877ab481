/*
 * Keeps component types in two maps, by name and by C++ type, and turns scene JSON into values for
 * their fields. Registration goes through add, which hands back the new entry for its caller to
 * fill in; lookups then return a pointer to that same entry, or null. The JSON readers report a
 * mismatch by throwing DataError through badValue.
 */
#include "platform/core/registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/json_read.h"

namespace eng {

Registry& Registry::instance() {
  static Registry r;
  return r;
}

TypeInfo& Registry::add(std::string name, std::type_index type) {
  if (byName_.count(name)) throw std::logic_error("component type registered twice: " + name);
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  info->id = count_++;
  TypeInfo& ref = *info;
  byType_[type] = &ref;
  // The name map owns the entry on the heap, so the pointer in byType_ and the returned reference
  // survive this move and later insertions.
  byName_.emplace(std::move(name), std::move(info));
  return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

void Registry::resetClassValues() {
  for (auto& v : classValues_) v.reset();
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}


std::string typeNameOf(std::type_index t) {
  if (const TypeInfo* info = Registry::instance().find(t)) return info->name;
  // Base types (Collider) are not registered: their own name, without the namespace.
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free; if it fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  const std::string n = status == 0 && plain ? plain.get() : t.name();
  const size_t colon = n.rfind("::");
  return colon == std::string::npos ? n : n.substr(colon + 2);
}

void readComponentOfType(const nlohmann::json& j, Ref<Component>& v, LoadContext& ctx, std::string_view typeName) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) badValue("an object path", j);
  ObjRef o = ctx.object(j.get<std::string>());
  // The first live match wins; v keeps its old value if none is found.
  for (const auto& c : o->components())
    if (!c->destroyed() && c->typeName() == typeName) {
      v = Ref<Component>(c);
      return;
    }
  throw DataError("object '" + j.get<std::string>() + "' has no " + std::string(typeName));
}

[[noreturn]] void badValue(const char* expected, const nlohmann::json& got) {
  throw DataError(std::string("expected ") + expected + ", got " + brief(got));
}

float readNumber(const nlohmann::json& j) {
  if (!j.is_number()) badValue("a number", j);
  // 1e300 is a JSON number but too large for a float, so it passes the first check and fails here.
  const auto v = floatOf(j);
  if (!v) badValue("a number in the range of a float", j);
  return *v;
}

int readInt(const nlohmann::json& j) {
  // 2.0 is refused as well, since intOf accepts only numbers stored as integers.
  const auto v = intOf(j);
  if (!v) badValue("a whole number in the range of an int", j);
  return *v;
}

}  // namespace eng
