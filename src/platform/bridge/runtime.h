#pragma once
// What a backend of the native bridge implements, and which one the process uses. The
// game sees only bridge.h; the program picks the backend at start-up.
#include <memory>
#include <string_view>

#include "platform/bridge/bridge.h"

namespace eng {

class NativeRuntime : public std::enable_shared_from_this<NativeRuntime> {
 public:
  virtual ~NativeRuntime() = default;
  virtual NativeHandle openClass(std::string_view className) = 0;
  virtual NativeHandle callStatic(const NativeHandle& cls, std::string_view method, const NativeArgs& args) = 0;
  virtual NativeHandle getStatic(const NativeHandle& cls, std::string_view field) = 0;
  virtual NativeHandle construct(std::string_view className, const NativeArgs& args) = 0;
  virtual void call(const NativeHandle& object, std::string_view method, const NativeArgs& args) = 0;
  // Gives back a reference that adopt() wrapped.
  virtual void release(void* ref) noexcept = 0;
};

namespace Native {
// The backend every later call goes to; null restores the "no native runtime" one.
void install(std::shared_ptr<NativeRuntime> runtime);
NativeRuntime& installed();
}  // namespace Native

}  // namespace eng
