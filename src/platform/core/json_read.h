#pragma once
// Reading the game's JSON data files (scenes, templates, styles, clips). Whatever is wrong
// with a file, including a number out of range or nesting too deep, becomes a DataError
// naming the file; a value quoted in a message is kept short, however large it is.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/data_file.h"
#include "platform/core/errors.h"

namespace eng {

// Deeper than any file of ours; keeps every recursive walk over a value well inside the stack.
inline constexpr int kMaxJsonDepth = 64;

// A short description of a value for an error message: scalars as written (long texts cut),
// lists and objects by their size only.
inline std::string brief(const nlohmann::json& j) {
  if (j.is_array()) return "a list of " + std::to_string(j.size()) + " values";
  if (j.is_object()) return "an object with " + std::to_string(j.size()) + " fields";
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s.size() > 40) return nlohmann::json(s.substr(0, 40)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "...";
  }
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Parses `text`; `file` names it in errors.
inline nlohmann::json parseJson(std::string_view text, const std::string& file) {
  const nlohmann::json::parser_callback_t depthLimit = [&](int depth, nlohmann::json::parse_event_t,
                                                           nlohmann::json&) {
    if (depth > kMaxJsonDepth)
      throw DataError(file + ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
    return true;
  };
  try {
    return nlohmann::json::parse(text.begin(), text.end(), depthLimit);
  } catch (const nlohmann::json::exception& e) {
    // Syntax, a number no double holds (1e400), bad UTF-8: all of them say where.
    throw DataError(file + ": not valid JSON: " + e.what());
  }
}

inline nlohmann::json readJsonFile(const std::string& path) { return parseJson(readDataFile(path), path); }

// A JSON number as a finite float; nothing for other values or numbers a float cannot hold.
inline std::optional<float> floatOf(const nlohmann::json& j) {
  if (!j.is_number()) return std::nullopt;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
  return float(d);
}

// A JSON whole number that an int holds.
inline std::optional<int> intOf(const nlohmann::json& j) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<int>::max())) return std::nullopt;
    return int(u);
  }
  if (!j.is_number_integer()) return std::nullopt;
  const auto v = j.get<std::int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return int(v);
}

}  // namespace eng
