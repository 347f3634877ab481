#include "platform/bridge/jni/android_vm.h"

#ifdef __ANDROID__
#include <SDL.h>
#include <SDL_system.h>

#include "platform/bridge/jni/jni_local.h"
#include "platform/bridge/jni/jni_runtime.h"

namespace eng {

// The app's classes come from the activity's class loader: a thread started in native code
// sees only the system's.
std::shared_ptr<NativeRuntime> attachAndroidVm() {
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  JavaVM* vm = nullptr;
  if (!env || env->GetJavaVM(&vm) != JNI_OK) throw NativeError("the Android VM", "", "SDL gave no JNI environment");
  jni::Local<jobject> activity(env, static_cast<jobject>(SDL_AndroidGetActivity()));
  jni::Local<jclass> cls(env, env->GetObjectClass(activity));
  jmethodID getLoader = env->GetMethodID(cls, "getClassLoader", "()Ljava/lang/ClassLoader;");
  jni::Local<jobject> loader(env, getLoader ? env->CallObjectMethod(activity, getLoader) : nullptr);
  if (env->ExceptionCheck() || !loader.get()) {
    env->ExceptionClear();
    throw NativeError("the Android activity", "getClassLoader", "no class loader");
  }
  return makeJniRuntime(vm, loader);
}

}  // namespace eng
#endif
