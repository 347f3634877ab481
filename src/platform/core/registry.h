#pragma once
// The one table of component types: how to create each, the fields a scene may set,
// the operations that messages and scheduled calls reach by name, and the class-level
// values the end-of-run state reports.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/routine.h"

namespace eng {

class Component;

using OpArg = std::variant<std::monostate, float, std::string>;
using OpResult = std::variant<std::monostate, std::string>;

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
};

struct OpInfo {
  std::string name;
  std::function<OpResult(Component&, const OpArg&)> call;
};

struct ClassValue {
  std::string key;  // "Type.field"
  std::function<void(nlohmann::json& out)> get;
  std::function<void()> reset;  // back to the value it had when the program started
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  int id = -1;    // position in the type table, for lookups by type without the language's casts
  int order = 0;  // per-frame step order: lower runs first
  // Whether the type has its own per-frame step / GUI pass: the loop calls only those.
  bool hasUpdate = true, hasGui = true;
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
};

// The registered name of a component type; for a base that is not registered (Collider),
// the class's own name.
std::string typeNameOf(std::type_index t);

class Registry {
 public:
  static Registry& instance();
  TypeInfo& add(std::string name, std::type_index type);
  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index t) const;
  template <class T>
  const TypeInfo& of() const {
    const TypeInfo* t = find(std::type_index(typeid(T)));
    if (!t) throw std::logic_error(std::string("component type not registered: ") + typeid(T).name());
    return *t;
  }
  std::vector<ClassValue>& classValues() { return classValues_; }
  void resetClassValues();

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
  std::vector<ClassValue> classValues_;
  int count_ = 0;
};

template <class V>
constexpr bool isNumber = (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>) || std::is_same_v<V, Vec2> ||
                          std::is_same_v<V, Vec3> || std::is_same_v<V, Rect>;
template <class V>
constexpr bool isNumber<std::vector<V>> = isNumber<V>;

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(std::string name) : info_(&Registry::instance().add(std::move(name), typeid(T))) {
    info_->create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
    // &T::update names Component's own unless T or a base between overrides it.
    info_->hasUpdate = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
    info_->hasGui = !std::is_same_v<decltype(&T::onGui), void (Component::*)()>;
  }
  TypeBuilder& order(int o) {
    info_->order = o;
    return *this;
  }
  // A number says what it means through its Range; every other kind of field reads as is.
  template <class V>
  TypeBuilder& field(std::string name, V T::*member) {
    static_assert(!isNumber<V>, "a numeric field declares its Range where it is registered");
    info_->fields.push_back({std::move(name), [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                               FieldCodec<V>::read(j, static_cast<T&>(c).*member, ctx);
                             }});
    return *this;
  }
  // Named here so that each registration without its Range is an error of its own line.
  TypeBuilder& field(std::string, int T::*) = delete;
  TypeBuilder& field(std::string, float T::*) = delete;
  TypeBuilder& field(std::string, Vec2 T::*) = delete;
  TypeBuilder& field(std::string, Vec3 T::*) = delete;
  TypeBuilder& field(std::string, Rect T::*) = delete;
  TypeBuilder& field(std::string, std::vector<float> T::*) = delete;
  TypeBuilder& field(std::string, std::vector<int> T::*) = delete;
  TypeBuilder& field(std::string, std::vector<Vec3> T::*) = delete;
  // A number (or a list or vector of them) that the file must give inside `range`.
  template <class V>
  TypeBuilder& field(std::string name, V T::*member, Range range) {
    static_assert(isNumber<V>, "only numbers have a Range");
    info_->fields.push_back({std::move(name), [member, range](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                               V& v = static_cast<T&>(c).*member;
                               FieldCodec<V>::read(j, v, ctx);
                               checkRange(v, range);
                             }});
    return *this;
  }
  // A component reference that the scene fills with the component of `typeName`.
  TypeBuilder& field(std::string name, Ref<Component> T::*member, std::string typeName) {
    info_->fields.push_back({std::move(name), [member, typeName](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                               readComponentOfType(j, static_cast<T&>(c).*member, ctx, typeName);
                             }});
    return *this;
  }
  TypeBuilder& op(std::string name, void (T::*f)()) {
    return addOp(std::move(name), [f](Component& c, const OpArg&) { (static_cast<T&>(c).*f)(); return OpResult{}; });
  }
  TypeBuilder& op(std::string name, void (T::*f)(float)) {
    return addOp(std::move(name), [f](Component& c, const OpArg& a) {
      (static_cast<T&>(c).*f)(std::holds_alternative<float>(a) ? std::get<float>(a) : 0.f);
      return OpResult{};
    });
  }
  TypeBuilder& op(std::string name, std::string (T::*f)(const std::string&)) {
    return addOp(std::move(name), [f](Component& c, const OpArg& a) {
      return OpResult{(static_cast<T&>(c).*f)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : "")};
    });
  }
  // A routine reached by name is started on the component.
  TypeBuilder& op(std::string name, Routine (T::*f)()) {
    std::string n = name;
    return addOp(std::move(name), [f, n](Component& c, const OpArg&) {
      c.startRoutine((static_cast<T&>(c).*f)(), n);
      return OpResult{};
    });
  }
  template <class V>
  TypeBuilder& classValue(const std::string& name, V* value) {
    const V initial = *value;
    Registry::instance().classValues().push_back(
        {info_->name + "." + name, [value](nlohmann::json& out) { FieldCodec<V>::write(out, *value); },
         [value, initial] { *value = initial; }});
    return *this;
  }

 private:
  TypeBuilder& addOp(std::string name, std::function<OpResult(Component&, const OpArg&)> f) {
    info_->ops.push_back({std::move(name), std::move(f)});
    return *this;
  }
  TypeInfo* info_;
};

}  // namespace eng
