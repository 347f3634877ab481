// The GUI style sheet, with the game's real texture catalog behind its background names.
#include <cstdint>
#include <string_view>

#include "platform/core/errors.h"
#include "platform/gui/styles.h"
#include "platform/core/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto sheet = eng::gui::StyleSheet::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                                   "styles.json", eng::Resources::loadTexture);
    (void)sheet.skin("default");
  } catch (const eng::DataError&) {
  }
  return 0;
}
