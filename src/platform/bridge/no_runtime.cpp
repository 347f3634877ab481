#include "platform/bridge/no_runtime.h"

#include <atomic>
#include <string>

namespace eng {

namespace {

// Desktop and browser builds without a configured class path: nothing to call into. The
// phone's plug-ins are simply not here, so the log says so once per process, at the first
// call; later calls fail the same way without a line. A `quiet` one belongs to a platform
// that said so itself at start (the browser): no call of it is logged.
class NoNativeRuntime final : public NativeRuntime {
 public:
  explicit NoNativeRuntime(bool quiet) : said_(quiet) {}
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
  void release(void*) noexcept override {}

 private:
  [[noreturn]] void unavailable(std::string_view what) {
    throw NoNativeRuntimeError("no native runtime: cannot " + std::string(what) +
                                   " (the phone's plug-ins are not on this machine; later calls are not logged)",
                               said_.exchange(true));
  }

  std::atomic<bool> said_;
};

}  // namespace

std::shared_ptr<NativeRuntime> makeNoNativeRuntime(bool quiet) { return std::make_shared<NoNativeRuntime>(quiet); }

}  // namespace eng
