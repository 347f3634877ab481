#pragma once
#include <stdexcept>
#include <string>

namespace eng {

// Using a missing object, component, texture or reference. The game loop catches it per
// hook, logs one line and goes on with the next hook.
class MissingReferenceError : public std::runtime_error {
 public:
  explicit MissingReferenceError(const std::string& what) : std::runtime_error(what) {}
};

// A scene file, template, style sheet or input script that cannot be used as it stands.
class DataError : public std::runtime_error {
 public:
  explicit DataError(const std::string& what) : std::runtime_error(what) {}
};

// A facility this build or device does not have (the native runtime on desktop). The hook
// that needs it ends with one log line as for any error, but the game is not at fault, so
// it is not counted among the errors.
class UnavailableError : public std::runtime_error {
 public:
  // `repeat`: the same absence was reported already in this process; the loop need not
  // log it again.
  explicit UnavailableError(const std::string& what, bool repeat = false) : std::runtime_error(what), repeat_(repeat) {}
  bool repeat() const { return repeat_; }

 private:
  bool repeat_;
};

}  // namespace eng
