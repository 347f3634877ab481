#pragma once
// The image side of the "Sound" and "Music" switches: only an exact "ON" shows the on
// image, and a press flips only an exact "ON" or "OFF", leaving any other value alone.
#include <string_view>

#include "platform/core/resources.h"

namespace SwitchRule {

// Scene start: stores "ON" when nothing is stored yet; returns the image to show.
const eng::Texture& initial(std::string_view key, const eng::Texture& on, const eng::Texture& off);
// A press: flips the stored value and `shown` when the value is "ON" or "OFF".
void press(std::string_view key, eng::Texture& shown, const eng::Texture& on, const eng::Texture& off);

}  // namespace SwitchRule
