// The build settings file (ad identifiers and the like): a bad one must end in a DataError
// naming the file; a good one answers for every name it holds.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/build_settings.h"
#include "platform/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const auto settings = eng::BuildSettings::parse(text, "ads.json");
    const auto j = nlohmann::json::parse(text, nullptr, false);
    for (const auto& [key, value] : j.items())
      if (settings.get(key) != value.get<std::string>()) __builtin_trap();
    (void)settings.get("no such setting");
  } catch (const eng::DataError&) {
  }
  return 0;
}
