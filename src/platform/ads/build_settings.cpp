/*
 * Reads a flat JSON object into a map once and answers lookups by name. Whatever is absent shows
 * up only at the lookup, where get throws.
 */
#include "platform/ads/build_settings.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/errors.h"
#include "platform/render/resources.h"

namespace eng {

BuildSettings BuildSettings::load(const std::string& path) {
  BuildSettings s;
  s.path_ = path;
  std::ifstream in(path);
  if (!in) return s;
  // The false turns parse exceptions off, so bad syntax arrives as a discarded value and is
  // reported below as a DataError with the path.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw DataError(path + ": the build settings are not a JSON object");
  for (const auto& [key, value] : j.items()) {
    if (!value.is_string()) throw DataError(path + ": the build setting '" + key + "' is not a text");
    s.values_[key] = value.get<std::string>();
  }
  return s;
}

std::string BuildSettings::defaultPath() { return AssetPaths::defaults().built + "/ads.json"; }

// The reference points into the map, so it must not outlive this object.
const std::string& BuildSettings::get(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) throw DataError("no build setting '" + std::string(name) + "' in " + path_);
  return it->second;
}

}  // namespace eng
