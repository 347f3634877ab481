// The animation clips file: parsed as the game reads it, then every clip played through
// its length as a figure's joints would be posed. A bad file must end in a DataError
// naming the clip, track and key.
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/animation/animation.h"
#include "platform/core/errors.h"
#include "platform/core/json_read.h"
#include "platform/core/math.h"
#include "platform/core/object_template.h"

// core's field codecs, which the clips reach, name Template::name, defined beside the scene
// loader; this target calls it first, so the loader's library supplies it when it is read.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)eng::Template().name();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto clips = eng::parseClips(eng::parseJson(text, "animations.json"), "animations.json");
    for (const auto& [name, clip] : clips) {
      for (int step = 0; step <= 8; ++step) {
        float t = clip.length * float(step) / 6.f;  // past the end too, as a held pose is
        if (clip.loop && clip.length > 0) t = std::fmod(t, clip.length);
        for (const auto& track : clip.tracks)
          if (!track.keys.empty()) (void)eng::quatFromEuler(eng::sampleTrack(track, t));
      }
    }
  } catch (const eng::DataError&) {
  }
  return 0;
}
