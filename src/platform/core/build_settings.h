#pragma once
// Values fixed for a build, such as the ad identifiers: a JSON object of texts in one
// file that the build copies beside the generated assets (CMake's BB_AD_SETTINGS picks
// the source). Values are never logged; errors name the setting, not its value.
#include <map>
#include <string>
#include <string_view>

namespace eng {

class BuildSettings {
 public:
  // A missing file is an empty set; a malformed one throws DataError naming the file.
  static BuildSettings load(const std::string& path);
  // The same from the file's text; `path` names it in errors.
  static BuildSettings parse(const std::string& text, const std::string& path);
  static std::string defaultPath();  // <build assets>/ads.json
  // Throws DataError naming the setting when there is none.
  const std::string& get(std::string_view name) const;

 private:
  std::string path_;
  std::map<std::string, std::string, std::less<>> values_;
};

namespace Build {
// The running engine's build setting.
const std::string& setting(std::string_view name);
}  // namespace Build

}  // namespace eng
