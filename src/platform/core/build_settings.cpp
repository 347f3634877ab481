/*
 * Reads a flat JSON object of named texts and hands them out by name. load() gives an empty set
 * for an absent file and passes anything else to parse(), so absence shows only when get() is
 * asked for a name. Build::setting() asks the set held by the current Loop.
 */
#include "platform/core/build_settings.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/errors.h"
#include "platform/core/loop.h"
#include "platform/core/resources.h"

namespace eng {

BuildSettings BuildSettings::load(const std::string& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a dangling link does not count as an absent file:
  // it goes on to readDataFile, which follows it and throws.
  if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
    BuildSettings s;
    s.path_ = path;
    return s;
  }
  // A folder, a FIFO or a huge file is refused by the guarded reader, before any wait.
  return parse(readDataFile(path), path);
}

BuildSettings BuildSettings::parse(const std::string& text, const std::string& path) {
  BuildSettings s;
  s.path_ = path;
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw DataError(path + ": the build settings are not a JSON object");
  for (const auto& [key, value] : j.items()) {
    if (!value.is_string()) throw DataError(path + ": the build setting '" + key + "' is not a text");
    s.values_[key] = value.get<std::string>();
  }
  return s;
}

std::string BuildSettings::defaultPath() { return AssetPaths::defaults().built + "/ads.json"; }

const std::string& BuildSettings::get(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) throw DataError("no build setting '" + std::string(name) + "' in " + path_);
  return it->second;
}

namespace Build {
const std::string& setting(std::string_view name) { return Loop::current().facility<BuildSettings>().get(name); }
}  // namespace Build

}  // namespace eng
