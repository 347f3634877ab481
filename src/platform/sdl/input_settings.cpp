/*
 * Turns the JSON text of the key settings into lists of key names for the buttons, back and
 * fullscreen, and rejects wrongly shaped entries with a DataError saying where they stand. Names
 * are only checked for being non-empty strings; SdlInput's constructor resolves them to key codes.
 */
#include "platform/core/resources.h"
#include "platform/sdl/input_settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/errors.h"

namespace eng {
namespace {

using nlohmann::json;

std::vector<std::string> keyList(const json& v, const std::string& where) {
  if (!v.is_array()) throw DataError(where + ": expected a list of key names");
  std::vector<std::string> keys;
  for (const json& k : v) {
    if (!k.is_string() || k.get<std::string>().empty())
      throw DataError(where + ": key names must be non-empty strings");
    keys.push_back(k.get<std::string>());
  }
  return keys;
}

}  // namespace

InputSettings InputSettings::parse(const std::string& text, const std::string& origin) {
  // The false turns the parser's exceptions off: bad syntax gives a discarded value, which then
  // meets the same DataError as a document that is not an object.
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) throw DataError(origin + ": not a JSON object");
  InputSettings s;
  if (auto it = doc.find("buttons"); it != doc.end()) {
    if (!it->is_object()) throw DataError(origin + ": \"buttons\" must map names to key lists");
    for (const auto& [name, keys] : it->items())
      s.buttons.push_back({name, keyList(keys, origin + ": button \"" + name + "\"")});
  }
  // A missing entry keeps the struct's default; a present one replaces it whole, so an empty list
  // leaves no back key.
  if (auto it = doc.find("back"); it != doc.end()) s.back = keyList(*it, origin + ": \"back\"");
  if (auto it = doc.find("fullscreen"); it != doc.end())
    s.fullscreen = keyList(*it, origin + ": \"fullscreen\"");
  return s;
}

InputSettings InputSettings::load(const std::string& path) { return parse(readDataFile(path), path); }

std::string InputSettings::defaultPath() { return AssetPaths::defaults().source + "/input.json"; }

}  // namespace eng
