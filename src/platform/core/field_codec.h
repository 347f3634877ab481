#pragma once
// How a field's value is read from a scene file (and, for class-level values, written
// to the end-of-run state). Each kind of field the game uses has one codec here; the
// bodies live in field_codec.cpp, so only the loader's files compile the JSON library.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/errors.h"
#include "platform/core/math.h"
#include "platform/core/name.h"
#include "platform/core/object_template.h"
#include "platform/core/ref.h"
#include "platform/core/resources.h"

namespace eng {

class Component;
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
    throw DataError("no build setting '" + name + "' here");
  }
};

[[noreturn]] void badValue(const char* expected, const nlohmann::json& got);

// What a number of a field means bounds the values a file may give it: a count, a
// duration or a rate far past any real use would overflow where the game uses it.
struct Range {
  double lo, hi;
};
namespace range {
inline constexpr Range kCount{0, 10000};            // things made or kept at once
inline constexpr Range kSeconds{0, 86400};          // a duration
inline constexpr Range kPerSecond{0, 1000};         // things made per second
inline constexpr Range kFraction{0, 1};             // a share, a volume, a colour channel
inline constexpr Range kFactor{-1000, 1000};        // a scale, a speed, a force per unit
inline constexpr Range kDegrees{-3600, 3600};       // an angle
inline constexpr Range kPlace{-1e6, 1e6};           // a place or an offset in the world or on the canvas
inline constexpr Range kSize{0, 1e6};               // a length, a size or a distance
inline constexpr Range kPixels{0, 16384};           // a size on the screen
}  // namespace range
// DataError when `v` (each number in it) is outside `r`.
void checkRange(double v, Range r);
void checkRange(Vec2 v, Range r);
void checkRange(Vec3 v, Range r);
void checkRange(const Rect& v, Range r);
template <class V>
void checkRange(const std::vector<V>& v, Range r) {
  for (const V& x : v) checkRange(x, r);
}
// A number a float holds / a whole number an int holds; DataError otherwise.
float readNumber(const nlohmann::json& j);
int readInt(const nlohmann::json& j);

template <class V>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static void read(const nlohmann::json& j, bool& v, LoadContext&);
  static void write(nlohmann::json& out, bool v);
};

template <>
struct FieldCodec<int> {
  static void read(const nlohmann::json& j, int& v, LoadContext&);
  static void write(nlohmann::json& out, int v);
};

template <>
struct FieldCodec<float> {
  static void read(const nlohmann::json& j, float& v, LoadContext&);
  static void write(nlohmann::json& out, float v);
};

template <>
struct FieldCodec<std::string> {
  // A text, or {"setting": NAME}: the build setting of that name.
  static void read(const nlohmann::json& j, std::string& v, LoadContext& ctx);
  static void write(nlohmann::json& out, const std::string& v);
};

template <>
struct FieldCodec<Name> {
  // As a text.
  static void read(const nlohmann::json& j, Name& v, LoadContext& ctx);
};

template <>
struct FieldCodec<Vec2> {
  static void read(const nlohmann::json& j, Vec2& v, LoadContext&);
};

template <>
struct FieldCodec<Vec3> {
  static void read(const nlohmann::json& j, Vec3& v, LoadContext&);
};

template <>
struct FieldCodec<Rect> {
  static void read(const nlohmann::json& j, Rect& v, LoadContext&);
};

template <>
struct FieldCodec<Color> {
  static void read(const nlohmann::json& j, Color& v, LoadContext&);
};

template <>
struct FieldCodec<ObjRef> {
  static void read(const nlohmann::json& j, ObjRef& v, LoadContext& ctx);
};

// A reference to the component of the named type on the object a path names, for a field
// whose component type lives in another game folder.
void readComponentOfType(const nlohmann::json& j, Ref<Component>& v, LoadContext& ctx, std::string_view typeName);

template <>
struct FieldCodec<Template> {
  static void read(const nlohmann::json& j, Template& v, LoadContext& ctx);
  static void write(nlohmann::json& out, const Template& v);
};

template <>
struct FieldCodec<Texture> {
  static void read(const nlohmann::json& j, Texture& v, LoadContext&);
};

template <>
struct FieldCodec<AudioClip> {
  static void read(const nlohmann::json& j, AudioClip& v, LoadContext&);
};

// The first live component of the named object that `matches` accepts; an empty pointer
// for null; DataError when the object has none (`type` names what was wanted).
std::shared_ptr<Component> readComponent(const nlohmann::json& j, LoadContext& ctx, std::type_index type,
                                         bool (*matches)(const Component&));

template <class T>
struct FieldCodec<Ref<T>> {
  static void read(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
    // The field's type may be a base (Collider) of the component's own type.
    auto c = readComponent(j, ctx, typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    if (c)
      v = Ref<T>(std::dynamic_pointer_cast<T>(c));
    else
      v.reset();
  }
};

// A list's length (DataError unless it is a list) and its items.
size_t listSize(const nlohmann::json& j);
const nlohmann::json& listItem(const nlohmann::json& j, size_t i);

template <class V>
struct FieldCodec<std::vector<V>> {
  static void read(const nlohmann::json& j, std::vector<V>& v, LoadContext& ctx) {
    const size_t n = listSize(j);
    v.clear();
    v.resize(n);
    for (size_t i = 0; i < n; ++i) FieldCodec<V>::read(listItem(j, i), v[i], ctx);
  }
};

}  // namespace eng
