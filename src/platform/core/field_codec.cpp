/*
 * Converts JSON values to typed fields and, for some types, back. Each reader settles which JSON
 * shape it accepts, and texts, object paths and template names that need more than the JSON itself
 * are resolved through the LoadContext. Range checks stand apart from the readers and work on
 * values already converted.
 */
#include "platform/core/field_codec.h"

#include <nlohmann/json.hpp>

#include <sstream>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace eng {

void FieldCodec<bool>::read(const nlohmann::json& j, bool& v, LoadContext&) {
  if (!j.is_boolean()) badValue("true or false", j);
  v = j.get<bool>();
}
void FieldCodec<bool>::write(nlohmann::json& out, bool v) { out = v; }

void FieldCodec<int>::read(const nlohmann::json& j, int& v, LoadContext&) {
  // A number written with a fraction, such as 2.0, is refused here rather than rounded.
  if (!j.is_number_integer()) badValue("a whole number", j);
  v = readInt(j);
}
void FieldCodec<int>::write(nlohmann::json& out, int v) { out = v; }

void FieldCodec<float>::read(const nlohmann::json& j, float& v, LoadContext&) {
  v = readNumber(j);
}
void FieldCodec<float>::write(nlohmann::json& out, float v) { out = v; }

void FieldCodec<std::string>::read(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
  // Only an object whose single key is "setting" counts as a reference to a build setting; with a
  // second key beside it, it is refused like any other non-text.
  if (j.is_object() && j.size() == 1 && j.contains("setting") && j["setting"].is_string()) {
    v = ctx.buildSetting(j["setting"].get<std::string>());
    return;
  }
  if (!j.is_string()) badValue("a text or {\"setting\": NAME}", j);
  v = j.get<std::string>();
}
// Writes the text itself: a field that was read from a setting comes out as its value, not as the
// reference.
void FieldCodec<std::string>::write(nlohmann::json& out, const std::string& v) { out = v; }

void FieldCodec<Name>::read(const nlohmann::json& j, Name& v, LoadContext& ctx) {
  std::string text;
  // Going through the text codec lets a Name come from a build setting too.
  FieldCodec<std::string>::read(j, text, ctx);
  v = Name(text);
}

void FieldCodec<Vec2>::read(const nlohmann::json& j, Vec2& v, LoadContext&) {
  if (!j.is_array() || j.size() != 2) badValue("[x, y]", j);
  v = Vec2(readNumber(j[0]), readNumber(j[1]));
}

void FieldCodec<Vec3>::read(const nlohmann::json& j, Vec3& v, LoadContext&) {
  if (!j.is_array() || j.size() != 3) badValue("[x, y, z]", j);
  v = Vec3(readNumber(j[0]), readNumber(j[1]), readNumber(j[2]));
}

void FieldCodec<Rect>::read(const nlohmann::json& j, Rect& v, LoadContext&) {
  if (!j.is_array() || j.size() != 4) badValue("[x, y, width, height]", j);
  v = Rect{readNumber(j[0]), readNumber(j[1]), readNumber(j[2]), readNumber(j[3])};
}

void FieldCodec<Color>::read(const nlohmann::json& j, Color& v, LoadContext&) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) badValue("[r, g, b] or [r, g, b, a]", j);
  // Without a fourth number the colour is opaque: [1, 0.5, 0] gets alpha 1.
  v = Color{readNumber(j[0]), readNumber(j[1]), readNumber(j[2]), j.size() == 4 ? readNumber(j[3]) : 1.f};
}

void FieldCodec<ObjRef>::read(const nlohmann::json& j, ObjRef& v, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  if (!j.is_string()) badValue("an object path", j);
  v = ctx.object(j.get<std::string>());
}

void FieldCodec<Template>::read(const nlohmann::json& j, Template& v, LoadContext& ctx) {
  if (j.is_null()) {
    v = Template();
    return;
  }
  if (!j.is_string()) badValue("a template name", j);
  v = ctx.objectTemplate(j.get<std::string>());
}
void FieldCodec<Template>::write(nlohmann::json& out, const Template& v) {
  // An invalid template is written as null, which read() turns back into an empty one.
  out = v.valid() ? nlohmann::json(v.name()) : nlohmann::json(nullptr);
}

std::shared_ptr<Component> readComponent(const nlohmann::json& j, LoadContext& ctx, std::type_index type,
                                         bool (*matches)(const Component&)) {
  if (j.is_null()) return nullptr;
  if (!j.is_string()) badValue("an object path", j);
  ObjRef o = ctx.object(j.get<std::string>());
  // The first live match in the object's component order wins. `matches` alone decides; `type`
  // only names the missing component in the error.
  for (const auto& c : o->components())
    if (!c->destroyed() && matches(*c)) return c;
  throw DataError("object '" + j.get<std::string>() + "' has no " + typeNameOf(type));
}

void checkRange(double v, Range r) {
  // Both bounds belong to the range: with 0 to 1, the value 1 passes and 1.5 throws.
  if (v >= r.lo && v <= r.hi) return;  // false for NaN too
  std::ostringstream m;
  m << "expected a number from " << r.lo << " to " << r.hi << ", got " << v;
  throw DataError(m.str());
}
void checkRange(Vec2 v, Range r) {
  // Each part is held to the same range, and the first one outside it throws; the message gives
  // its value but not which part it was.
  for (const float x : {v.x, v.y}) checkRange(x, r);
}
void checkRange(Vec3 v, Range r) {
  for (const float x : {v.x, v.y, v.z}) checkRange(x, r);
}
void checkRange(const Rect& v, Range r) {
  for (const float x : {v.x, v.y, v.width, v.height}) checkRange(x, r);
}

size_t listSize(const nlohmann::json& j) {
  if (!j.is_array()) badValue("a list", j);
  return j.size();
}
const nlohmann::json& listItem(const nlohmann::json& j, size_t i) { return j[i]; }

}  // namespace eng
