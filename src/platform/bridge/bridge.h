#pragma once
// The bridge to the device's native runtime (the Java side of a phone app): open a class
// by name, call its static methods, read a static field, construct an object, call an
// object's methods, release a handle. Every call runs on the calling thread and waits
// for the Java side to return.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/errors.h"

namespace eng {

class NativeRuntime;

// A reference to a Java class or object, released when the handle goes (or by release()).
// An empty handle stands for null; using it, or a released one, throws
// MissingReferenceError.
class NativeHandle {
 public:
  NativeHandle() = default;
  NativeHandle(NativeHandle&& o) noexcept;
  NativeHandle& operator=(NativeHandle&& o) noexcept;
  NativeHandle(const NativeHandle&) = delete;
  NativeHandle& operator=(const NativeHandle&) = delete;
  ~NativeHandle() { release(); }

  bool empty() const { return ref_ == nullptr; }
  explicit operator bool() const { return !empty(); }
  // True once a reference this handle held has been given back.
  bool released() const { return released_; }
  void release();

  // For backends: the runtime's own reference (a JNI global reference).
  void* ref() const { return ref_; }
  NativeRuntime& runtime() const { return *runtime_; }
  static NativeHandle adopt(std::shared_ptr<NativeRuntime> rt, void* ref);

 private:
  std::shared_ptr<NativeRuntime> runtime_;
  void* ref_ = nullptr;
  bool released_ = false;
};

// One argument of a call: a string arrives as a Java string, a handle as its object.
class NativeArg {
 public:
  NativeArg(const char* s) : v_(std::string(s)) {}
  NativeArg(std::string s) : v_(std::move(s)) {}
  NativeArg(int i) : v_(i) {}
  NativeArg(bool b) : v_(b) {}
  NativeArg(const NativeHandle& h) : v_(&h) {}
  template <class T>
  NativeArg(T) = delete;  // no silent conversions (double, long, pointers)

  using Value = std::variant<std::string, int, bool, const NativeHandle*>;
  const Value& value() const { return v_; }

 private:
  Value v_;
};
using NativeArgs = std::vector<NativeArg>;

// A missing class, method or field, or an exception on the Java side (then cleared). It
// names the class, the member and the exception; argument values never appear in it.
class NativeError : public std::runtime_error {
 public:
  NativeError(std::string className, std::string member, std::string detail);
  const std::string& className() const { return className_; }
  const std::string& member() const { return member_; }
  const std::string& detail() const { return detail_; }

 private:
  std::string className_, member_, detail_;
};

// No native runtime in this process (the desktop game without a class path).
class NoNativeRuntimeError : public UnavailableError {
 public:
  explicit NoNativeRuntimeError(const std::string& what, bool repeat = false) : UnavailableError(what, repeat) {}
};

namespace Native {

NativeHandle openClass(std::string_view className);
// An empty handle when the method returns null or nothing.
NativeHandle callStatic(const NativeHandle& cls, std::string_view method, const NativeArgs& args = {});
NativeHandle getStatic(const NativeHandle& cls, std::string_view field);
NativeHandle construct(std::string_view className, const NativeArgs& args = {});
// Whatever the method returns is dropped.
void call(const NativeHandle& object, std::string_view method, const NativeArgs& args = {});
inline void release(NativeHandle& h) { h.release(); }

// References currently held by handles, over the whole process.
long liveHandles();

}  // namespace Native

}  // namespace eng
