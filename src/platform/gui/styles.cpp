/*
 * Reads a style sheet from JSON into named styles and skins, and reports bad data with a DataError
 * that names the file, the entry and the field. parse() checks the top level, reads the styles,
 * then builds each skin from the default one, taking a slot either from a named style or from an
 * object written in place. Objects are read through tables that pair a field's name with its
 * reader, so an unknown key is an error and a missing one keeps its default. Entries are pinned
 * last, when they sit in the sheet's maps.
 */
#include "platform/gui/styles.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/core/json_read.h"
#include "platform/gui/gui.h"
#include "platform/gui/pinning.h"

namespace eng::gui {

namespace {

using nlohmann::json;
using TextureLoader = StyleSheet::TextureLoader;

// Where a value sits, so that an error names the file, the entry and the field.
struct Site {
  // Not owned: the string has to outlive the Site, and parse() passes the sheet's own path.
  const std::string* file;
  std::string owner;  // "style 'play'", "skin 'powerBar'", or empty at the top level
  std::string field;  // dotted path inside the owner

  // Goes one step deeper and leaves this Site as it is: at("normal") and then at("textColor")
  // gives the field normal.textColor.
  Site at(std::string_view key) const {
    return {file, owner, field.empty() ? std::string(key) : field + "." + std::string(key)};
  }
  // Builds messages such as: gui.json: style 'play', field 'fontSize': expected a whole number
  // above 0, got string.
  [[noreturn]] void fail(const std::string& what) const {
    std::string msg = *file + ": ";
    if (!owner.empty()) msg += owner + ", ";
    if (!field.empty()) msg += "field '" + field + "': ";
    throw DataError(msg + what);
  }
  [[noreturn]] void expected(const char* what, const json& got) const {
    fail(std::string("expected ") + what + ", got " + got.type_name());
  }
};

template <class T>
struct Field {
  std::string_view name;
  // A plain function pointer, so the readers in the tables can't capture anything and get the site
  // and the loader as arguments.
  void (*read)(const json& j, T& out, const Site& at, const TextureLoader& load);
};

// Walks the keys of the JSON, not those of the table, which is how a misspelt field is caught.
// Fields the JSON leaves out keep what out already holds.
template <class T, std::size_t N>
void readFields(const json& j, T& out, const Site& at, const Field<T> (&table)[N],
                const TextureLoader& load) {
  if (!j.is_object()) at.expected("an object", j);
  for (const auto& item : j.items()) {
    const std::string& key = item.key();
    const auto* f = std::find_if(std::begin(table), std::end(table),
                                 [&key = key](const Field<T>& e) { return e.name == key; });
    if (f == std::end(table)) at.at(key).fail("unknown field");
    f->read(item.value(), out, at.at(key), load);
  }
}

std::string nonEmptyText(const json& j, const Site& at) {
  // The type is tested first, because get_ref throws its own error on a value that is not a
  // string.
  if (!j.is_string() || j.get_ref<const std::string&>().empty()) at.expected("a non-empty text", j);
  return j.get<std::string>();
}

float unitNumber(const json& j, const Site& at) {
  if (!j.is_number()) at.expected("a number", j);
  const double v = j.get<double>();
  // Written as a negation so that NaN, which fails both comparisons, is refused too.
  if (!(v >= 0.0 && v <= 1.0)) at.fail("colour components go from 0 to 1");
  return float(v);
}

constexpr std::pair<std::string_view, Align> kAlignments[] = {
    {"UpperLeft", Align::UpperLeft},     {"UpperCenter", Align::UpperCenter},
    {"UpperRight", Align::UpperRight},   {"MiddleLeft", Align::MiddleLeft},
    {"MiddleCenter", Align::MiddleCenter}, {"MiddleRight", Align::MiddleRight},
    {"LowerLeft", Align::LowerLeft},     {"LowerCenter", Align::LowerCenter},
    {"LowerRight", Align::LowerRight},
};

const Field<StyleState> kStateFields[] = {
    {"background",
     [](const json& j, StyleState& s, const Site& at, const TextureLoader& load) {
       const std::string name = nonEmptyText(j, at);
       s.background = load(name);
       // The loader's empty texture is taken to mean that it has no image of that name.
       if (!s.background) at.fail("unknown texture '" + name + "'");
     }},
    {"textColor",
     [](const json& j, StyleState& s, const Site& at, const TextureLoader&) {
       if (!j.is_array() || (j.size() != 3 && j.size() != 4)) at.expected("[r, g, b] or [r, g, b, a]", j);
       // [1, 0.5, 0] has no fourth number and gets alpha 1.
       s.textColor = Color{unitNumber(j[0], at), unitNumber(j[1], at), unitNumber(j[2], at),
                           j.size() == 4 ? unitNumber(j[3], at) : 1.f};
     }},
};

// With the member as a template argument, each of the four states gets a function of the type that
// Field<Style> asks for.
template <StyleState Style::*State>
void readState(const json& j, Style& s, const Site& at, const TextureLoader& load) {
  readFields(j, s.*State, at, kStateFields, load);
}

const Field<Style> kStyleFields[] = {
    {"font", [](const json& j, Style& s, const Site& at, const TextureLoader&) { s.font = nonEmptyText(j, at); }},
    {"fontSize",
     [](const json& j, Style& s, const Site& at, const TextureLoader&) {
       const auto size = intOf(j);
       // No result from intOf and a size of 0 or less end in the same message.
       if (!size || *size <= 0) at.expected("a whole number above 0", j);
       s.fontSize = *size;
     }},
    {"alignment",
     [](const json& j, Style& s, const Site& at, const TextureLoader&) {
       const std::string name = nonEmptyText(j, at);
       const auto* a = std::find_if(std::begin(kAlignments), std::end(kAlignments),
                                    [&](const auto& e) { return e.first == name; });
       if (a == std::end(kAlignments)) at.fail("unknown alignment '" + name + "'");
       s.alignment = a->second;
     }},
    {"wordWrap",
     [](const json& j, Style& s, const Site& at, const TextureLoader&) {
       if (!j.is_boolean()) at.expected("true or false", j);
       s.wordWrap = j.get<bool>();
     }},
    {"normal", readState<&Style::normal>},
    {"hover", readState<&Style::hover>},
    {"active", readState<&Style::active>},
    {"disabled", readState<&Style::disabled>},
};

// The name is passed in because it is the entry's key; a "name" field inside the object would be
// refused as unknown.
Style readStyle(const json& j, std::string name, const Site& at, const TextureLoader& load) {
  Style s;
  s.name = std::move(name);
  readFields(j, s, at, kStyleFields, load);
  return s;
}

constexpr std::pair<std::string_view, Style Skin::*> kSkinSlots[] = {
    {"box", &Skin::box}, {"button", &Skin::button}, {"label", &Skin::label}};

const json& section(const json& root, const char* key, const Site& top) {
  // Static, since a reference to it is returned: a missing section then loops over nothing.
  // Otherwise the result points into root, which must outlive its use.
  static const json empty = json::object();
  const auto it = root.find(key);
  if (it == root.end()) return empty;
  if (!it->is_object()) top.at(key).expected("an object", *it);
  return *it;
}

}  // namespace

StyleSheet StyleSheet::load(const std::string& path, TextureLoader loadTexture) {
  return parse(readDataFile(path), path, std::move(loadTexture));
}

StyleSheet StyleSheet::parse(std::string_view text, const std::string& path, TextureLoader loadTexture) {
  StyleSheet sheet;
  sheet.path_ = path;
  const Site top{&sheet.path_, {}, {}};
  const json root = parseJson(text, path);
  if (!root.is_object()) top.expected("an object at the top", root);
  // Checked before either section is read, so a misspelt "styles" is an error and not taken for a
  // missing section.
  for (const auto& [key, value] : root.items())
    if (key != "styles" && key != "skins") top.at(key).fail("unknown field");

  // Styles first: skins refer to them by name, whatever the order in the file.
  for (const auto& [name, value] : section(root, "styles", top).items()) {
    const Site at{&sheet.path_, "style '" + name + "'", {}};
    sheet.styles_.emplace(name, readStyle(value, name, at, loadTexture));
  }

  for (const auto& [name, value] : section(root, "skins", top).items()) {
    const Site at{&sheet.path_, "skin '" + name + "'", {}};
    if (!value.is_object()) at.expected("an object", value);
    // Slots the file leaves out keep the default skin's look.
    Skin skin = defaultSkin();
    skin.name = name;
    for (const auto& slotItem : value.items()) {
      const std::string& slotName = slotItem.key();
      const json& slotValue = slotItem.value();
      const auto* slot = std::find_if(std::begin(kSkinSlots), std::end(kSkinSlots),
                                      [&slotName = slotName](const auto& e) { return e.first == slotName; });
      const Site slotAt = at.at(slotName);
      if (slot == std::end(kSkinSlots)) slotAt.fail("unknown field");
      Style& style = skin.*(slot->second);
      if (slotValue.is_string()) {
        const Style* named = sheet.style(slotValue.get_ref<const std::string&>());
        if (!named) slotAt.fail("unknown style '" + slotValue.get<std::string>() + "'");
        // A copy that keeps the named style's own name.
        style = *named;
      } else if (slotValue.is_object()) {
        // Starts from a plain Style, not from the default skin's slot: a button given only a
        // fontSize in skin powerBar is named powerBar.button and aligned UpperLeft, not
        // MiddleCenter.
        style = readStyle(slotValue, name + "." + slotName, slotAt, loadTexture);
      } else {
        slotAt.expected("a style name or a style object", slotValue);
      }
    }
    // The move into the map would drop a pin set before it, so pinning waits until the entries are
    // in place.
    sheet.skins_.emplace(name, std::move(skin));
  }
  // In their nodes for good now: a moved sheet keeps them there.
  for (auto& entry : sheet.styles_) Pinning::pin(entry.second);
  for (auto& entry : sheet.skins_) Pinning::pin(entry.second);
  return sheet;
}

// Gives the address of the entry itself, not of a copy, and nullptr for an unknown name, which the
// caller has to check.
const Style* StyleSheet::style(std::string_view name) const {
  const auto it = styles_.find(name);
  return it == styles_.end() ? nullptr : &it->second;
}

const Skin* StyleSheet::skin(std::string_view name) const {
  const auto it = skins_.find(name);
  return it == skins_.end() ? nullptr : &it->second;
}

}  // namespace eng::gui
