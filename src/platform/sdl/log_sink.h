#pragma once
// Where the windowed backend writes its one-line diagnostics (missing files, no audio).
#include <functional>
#include <string>

namespace eng {

using LogSink = std::function<void(const std::string&)>;

}  // namespace eng
