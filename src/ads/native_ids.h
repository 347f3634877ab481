#pragma once
// The ad networks' identifiers that the native plug-ins take: build settings beside the
// other ad identifiers, checked for their form when read, never logged.
#include <string>
#include <string_view>

namespace NativeIds {

constexpr bool allOf(std::string_view s, size_t length, bool (*ok)(char)) {
  if (s.size() != length) return false;
  for (char c : s)
    if (!ok(c)) return false;
  return true;
}
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isLowerOrDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'z'); }

// The legacy banner plug-in's publisher identifier: 15 lowercase letters and digits.
constexpr bool isPublisherId(std::string_view s) { return allOf(s, 15, isLowerOrDigit); }
// The LeadBolt section identifier: 9 decimal digits.
constexpr bool isSectionId(std::string_view s) { return allOf(s, 9, isDigit); }

// This build's values; a missing or malformed one throws DataError naming the setting.
const std::string& publisherId();
const std::string& sectionId();

}  // namespace NativeIds
