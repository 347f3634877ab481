#pragma once
// How much memory an image or a sound will take once decoded, told from its header
// before any decoding: a 1 MB PNG may claim 16384 x 16384 pixels (a 4 GB decode), a WAV
// may claim 1 sample a second and grow a thousand times when converted to the output.
#include <cstddef>
#include <string>

namespace eng {

inline constexpr std::size_t kMaxDecodedBytes = 64u << 20;

// "" when the file may be decoded (or its header says too little to tell: the decoder
// then judges it), else one line naming the file and what it claims.
std::string imageOverBudget(const std::string& path);
// `outRate` and `outChannels` are the mixer's: every clip is converted to them.
std::string soundOverBudget(const std::string& path, int outRate, int outChannels);
// The bytes a sound takes once converted to the mixer's rate and channels, as its header
// tells; -1 when it does not.
double soundBytes(const std::string& path, int outRate, int outChannels);

}  // namespace eng
