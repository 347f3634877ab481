/*
 * Keeps a switch's stored preference and its displayed texture in step: initial seeds an empty
 * preference and picks the texture, and press later flips both.
 */
#include "ui/switch_rule.h"

#include "platform/prefs/prefs.h"

namespace SwitchRule {

// The result refers to the caller's own texture, so it lives no longer than that.
const eng::Texture& initial(std::string_view key, const eng::Texture& on, const eng::Texture& off) {
  if (eng::Prefs::getString(key).empty()) eng::Prefs::setString(key, "ON");
  return eng::Prefs::getString(key) == "ON" ? on : off;
}

void press(std::string_view key, eng::Texture& shown, const eng::Texture& on, const eng::Texture& off) {
  const std::string stored = eng::Prefs::getString(key);
  if (stored == "ON") {
    shown = off;
    eng::Prefs::setString(key, "OFF");
  } else if (stored == "OFF") {
    shown = on;
    eng::Prefs::setString(key, "ON");
  }
}

}  // namespace SwitchRule
