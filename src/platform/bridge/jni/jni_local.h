#pragma once
// Local references that are deleted when they go, and the frame every bridge call runs in.
#include <jni.h>

#include <utility>

namespace eng::jni {

template <class T = jobject>
class Local {
 public:
  Local(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
  Local(Local&& o) noexcept : env_(o.env_), ref_(std::exchange(o.ref_, nullptr)) {}
  Local(const Local&) = delete;
  Local& operator=(const Local&) = delete;
  ~Local() {
    if (ref_) env_->DeleteLocalRef(ref_);
  }
  T get() const { return ref_; }
  operator T() const { return ref_; }

 private:
  JNIEnv* env_;
  T ref_;
};

// Whatever a call makes and does not hand out goes with the frame, also when the call
// ends with an error.
class Frame {
 public:
  Frame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == JNI_OK) {}
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  ~Frame() {
    if (pushed_) env_->PopLocalFrame(nullptr);
  }
  bool pushed() const { return pushed_; }

 private:
  JNIEnv* env_;
  bool pushed_;
};

}  // namespace eng::jni
