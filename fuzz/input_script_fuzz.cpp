// The headless input script: parsed, then played through a few frames.
#include <cstdint>
#include <string>

#include "platform/core/errors.h"
#include "platform/headless/script_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    eng::ScriptInput in(eng::parseInputScript(std::string(reinterpret_cast<const char*>(data), size)));
    eng::InputFrame f;
    for (const double t : {0.0, 0.5, 1e39}) {  // the last delivers every event left
      f.clearEdges();
      in.poll(f, t);
    }
  } catch (const eng::DataError&) {
  }
  return 0;
}
