/*
 * A backend for processes with no Java to call: opening, calling, reading and constructing all
 * throw NoNativeRuntimeError, naming the operation and its target. The overrides build their
 * message through unavailable() and keep no state.
 */
#include "platform/bridge/no_runtime.h"

#include <string>

namespace eng {

namespace {

// Being noreturn, it lets overrides that must return a NativeHandle end without a return
// statement.
[[noreturn]] void unavailable(std::string_view what) {
  throw NoNativeRuntimeError("no native runtime: cannot " + std::string(what) +
                             " (start the game with --class-path to reach Java classes)");
}

// Desktop and browser builds without a configured class path: nothing to call into.
class NoNativeRuntime final : public NativeRuntime {
 public:
  NativeHandle openClass(std::string_view c) override { unavailable("open class " + std::string(c)); }
  NativeHandle callStatic(const NativeHandle&, std::string_view m, const NativeArgs&) override {
    unavailable("call static method " + std::string(m));
  }
  NativeHandle getStatic(const NativeHandle&, std::string_view f) override {
    unavailable("read static field " + std::string(f));
  }
  NativeHandle construct(std::string_view c, const NativeArgs&) override {
    unavailable("construct " + std::string(c));
  }
  void call(const NativeHandle&, std::string_view m, const NativeArgs&) override {
    unavailable("call method " + std::string(m));
  }
  // Must not throw, and this backend hands out no reference to give back.
  void release(void*) noexcept override {}
};

}  // namespace

std::shared_ptr<NativeRuntime> makeNoNativeRuntime() { return std::make_shared<NoNativeRuntime>(); }

}  // namespace eng
