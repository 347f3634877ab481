/*
 * Routes bridge calls to a native runtime and counts the references that handles hold. Opening a
 * class and constructing an object go to the installed runtime; calls on a handle go to the
 * runtime that made it, which the handle keeps alive, even if another has been installed since.
 */
#include "platform/bridge/bridge.h"

#include <atomic>

#include "platform/bridge/no_runtime.h"
#include "platform/bridge/runtime.h"

namespace eng {

namespace {

// Changed by adopt() and release() alone; a move passes the reference on and leaves the count.
std::atomic<long> g_live{0};

std::shared_ptr<NativeRuntime>& slot() {
  static std::shared_ptr<NativeRuntime> rt = makeNoNativeRuntime();
  return rt;
}

// Must run before runtime(), which dereferences a pointer that is null in a default-made handle.
const NativeHandle& present(const NativeHandle& h, std::string_view what, std::string_view member) {
  if (h.empty())
    throw MissingReferenceError("The native handle for " + std::string(what) + " '" + std::string(member) +
                                "' is empty: the Java side gave null, or it was released");
  return h;
}

}  // namespace

NativeHandle::NativeHandle(NativeHandle&& o) noexcept
    : runtime_(std::move(o.runtime_)), ref_(o.ref_), released_(o.released_) {
  // The emptied source has nothing to release, so the reference is given back once.
  o.ref_ = nullptr;
  o.released_ = false;
}

NativeHandle& NativeHandle::operator=(NativeHandle&& o) noexcept {
  // Without this test, a self-move would release the very reference it should keep.
  if (this != &o) {
    release();
    runtime_ = std::move(o.runtime_);
    ref_ = o.ref_;
    released_ = o.released_;
    o.ref_ = nullptr;
    o.released_ = false;
  }
  return *this;
}

void NativeHandle::release() {
  if (!ref_) return;
  runtime_->release(ref_);
  ref_ = nullptr;
  released_ = true;
  --g_live;
}

NativeHandle NativeHandle::adopt(std::shared_ptr<NativeRuntime> rt, void* ref) {
  NativeHandle h;
  if (!ref) return h;
  h.runtime_ = std::move(rt);
  h.ref_ = ref;
  ++g_live;
  return h;
}

// The base is built first, while the strings are still whole: "A", "b", "c" give "Java A.b: c",
// and an empty member gives "Java class A: c".
NativeError::NativeError(std::string className, std::string member, std::string detail)
    : std::runtime_error("Java " + (member.empty() ? "class " + className : className + "." + member) + ": " + detail),
      className_(std::move(className)),
      member_(std::move(member)),
      detail_(std::move(detail)) {}

namespace Native {

void install(std::shared_ptr<NativeRuntime> runtime) {
  slot() = runtime ? std::move(runtime) : makeNoNativeRuntime();
}

NativeRuntime& installed() { return *slot(); }

NativeHandle openClass(std::string_view className) { return installed().openClass(className); }

NativeHandle callStatic(const NativeHandle& cls, std::string_view method, const NativeArgs& args) {
  return present(cls, "the class of static method", method).runtime().callStatic(cls, method, args);
}

NativeHandle getStatic(const NativeHandle& cls, std::string_view field) {
  return present(cls, "the class of static field", field).runtime().getStatic(cls, field);
}

NativeHandle construct(std::string_view className, const NativeArgs& args) {
  return installed().construct(className, args);
}

void call(const NativeHandle& object, std::string_view method, const NativeArgs& args) {
  present(object, "the object of method", method).runtime().call(object, method, args);
}

long liveHandles() { return g_live.load(); }

}  // namespace Native

}  // namespace eng
