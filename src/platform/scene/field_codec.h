/*
 * Turns one JSON value into one typed field, with the codec picked at compile time from the
 * field's type. The readers written out here check the shape of the JSON before they assign, and
 * report a mismatch through badValue. Fields that name something else, such as an object, a
 * component or a template, ask the LoadContext for it, so the codecs need not know how a file is
 * loaded. A list hands each element to the codec of its element type.
 */
#pragma once
// How a field's value is read from a scene file (and, for class-level values, written
// to the end-of-run state). Each kind of field the game uses has one codec here.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/math.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"
#include "platform/render/resources.h"

namespace eng {

class GameObject;
class Transform;
namespace gui {
struct Style;
struct Skin;
}  // namespace gui

// What a field reader may ask of the file being loaded.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // A path ("Parent/Child") or a name unique in the file; throws DataError if absent.
  virtual ObjRef object(const std::string& path) = 0;
  virtual Template objectTemplate(const std::string& name) = 0;
  virtual const gui::Style& style(const std::string& name) = 0;
  virtual const gui::Skin& skin(const std::string& name) = 0;
  // A build setting's value, for texts the scene names rather than holds.
  virtual const std::string& buildSetting(const std::string& name) {
    // Not pure, unlike the lookups above: a context without build settings need not override it,
    // and a text that asks for one then fails with the setting's name.
    throw DataError("no build setting '" + name + "' here");
  }
};

// Does not return, so the code after a failed check may take the value to be of the right kind.
[[noreturn]] void badValue(const char* expected, const nlohmann::json& got);

// Left without a body, so a field type that has no specialisation fails to compile.
template <class V>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static void read(const nlohmann::json& j, bool& v, LoadContext&) {
    if (!j.is_boolean()) badValue("true or false", j);
    v = j.get<bool>();
  }
  static nlohmann::json write(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
  static void read(const nlohmann::json& j, int& v, LoadContext&) {
    // A number written with a decimal point is refused even if it is whole: 3 passes, 3.0 does
    // not.
    if (!j.is_number_integer()) badValue("a whole number", j);
    v = j.get<int>();
  }
  static nlohmann::json write(int v) { return v; }
};

template <>
struct FieldCodec<float> {
  static void read(const nlohmann::json& j, float& v, LoadContext&) {
    // Whole numbers pass too, so a file may write 2 for 2.0.
    if (!j.is_number()) badValue("a number", j);
    v = j.get<float>();
  }
  static nlohmann::json write(float v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  // A text, or {"setting": NAME}: the build setting of that name.
  static void read(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
    // The object must hold this one key alone: with a second key beside it, it falls through to
    // the error below.
    if (j.is_object() && j.size() == 1 && j.contains("setting") && j["setting"].is_string()) {
      v = ctx.buildSetting(j["setting"].get<std::string>());
      return;
    }
    if (!j.is_string()) badValue("a text or {\"setting\": NAME}", j);
    v = j.get<std::string>();
  }
  static nlohmann::json write(const std::string& v) { return v; }
};

float readNumber(const nlohmann::json& j);

template <>
struct FieldCodec<Vec2> {
  static void read(const nlohmann::json& j, Vec2& v, LoadContext&) {
    if (!j.is_array() || j.size() != 2) badValue("[x, y]", j);
    v = Vec2(readNumber(j[0]), readNumber(j[1]));
  }
};

template <>
struct FieldCodec<Vec3> {
  static void read(const nlohmann::json& j, Vec3& v, LoadContext&) {
    if (!j.is_array() || j.size() != 3) badValue("[x, y, z]", j);
    v = Vec3(readNumber(j[0]), readNumber(j[1]), readNumber(j[2]));
  }
};

template <>
struct FieldCodec<Rect> {
  static void read(const nlohmann::json& j, Rect& v, LoadContext&) {
    if (!j.is_array() || j.size() != 4) badValue("[x, y, width, height]", j);
    v = Rect{readNumber(j[0]), readNumber(j[1]), readNumber(j[2]), readNumber(j[3])};
  }
};

template <>
struct FieldCodec<Color> {
  static void read(const nlohmann::json& j, Color& v, LoadContext&) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) badValue("[r, g, b] or [r, g, b, a]", j);
    // Alpha may be left out and is then 1: [1, 0, 0] reads as 1, 0, 0, 1.
    v = Color{readNumber(j[0]), readNumber(j[1]), readNumber(j[2]), j.size() == 4 ? readNumber(j[3]) : 1.f};
  }
};

template <>
struct FieldCodec<ObjRef> {
  static void read(const nlohmann::json& j, ObjRef& v, LoadContext& ctx) {
    // null is a valid value and clears the reference, so a setting can also undo a reference the
    // file stored.
    if (j.is_null()) { v.reset(); return; }
    if (!j.is_string()) badValue("an object path", j);
    v = ctx.object(j.get<std::string>());
  }
};

// Free functions, because GameObject is only declared here and the template below cannot call its
// members.
const std::vector<std::shared_ptr<Component>>& componentsOf(const GameObject& o);
bool componentDestroyed(const Component& c);
std::string typeNameOf(std::type_index t);

template <class T>
struct FieldCodec<Ref<T>> {
  static void read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
    if (j.is_null()) { v.reset(); return; }
    if (!j.is_string()) badValue("an object path", j);
    // An absent object throws in here, so o can be followed below. Its components are tried in
    // their order and the first living one that is a T wins.
    ObjRef o = ctx.object(j.get<std::string>());
    // The field's type may be a base (Collider) of the component's own type.
    for (const auto& c : componentsOf(*o))
      if (auto t = std::dynamic_pointer_cast<T>(c); t && !componentDestroyed(*c)) {
        v = Ref<T>(t);
        return;
      }
    throw DataError("object '" + j.get<std::string>() + "' has no " + typeNameOf(typeid(T)));
  }
};

template <>
struct FieldCodec<Template> {
  static void read(const nlohmann::json& j, Template& v, LoadContext& ctx) {
    if (j.is_null()) { v = Template(); return; }
    if (!j.is_string()) badValue("a template name", j);
    v = ctx.objectTemplate(j.get<std::string>());
  }
  static nlohmann::json write(const Template& v) {
    // A template that is not set becomes null, which read turns back into an empty Template.
    return v.valid() ? nlohmann::json(v.name()) : nlohmann::json(nullptr);
  }
};

template <>
struct FieldCodec<Texture> {
  static void read(const nlohmann::json& j, Texture& v, LoadContext&);
};

template <>
struct FieldCodec<AudioClip> {
  static void read(const nlohmann::json& j, AudioClip& v, LoadContext&);
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static void read(const nlohmann::json& j, std::vector<V>& v, LoadContext& ctx) {
    if (!j.is_array()) badValue("a list", j);
    // Emptied first, so that every element starts from its default and a second read of the same
    // field, as a setting does, replaces the list rather than adding to it.
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldCodec<V>::read(j[i], v[i], ctx);
  }
};

}  // namespace eng
