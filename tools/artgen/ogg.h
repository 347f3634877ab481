#pragma once
#include <string>
#include <vector>

namespace art {
// OGG Vorbis mono: what the game's mixer decodes with its own decoder on desktop and in
// the browser. `quality` is Vorbis's variable bit rate setting, -0.1 to 1.
bool writeOgg(const std::string& path, const std::vector<float>& samples, int rate, float quality);
}  // namespace art
