#pragma once
// Routines: C++20 coroutines that wait seconds of game time. A routine belongs to the
// component that started it and is dropped with it; time scale 0 holds it.
#include <coroutine>
#include <exception>
#include <string>
#include <utility>

namespace eng {

struct WaitForSeconds {
  float seconds = 0;
};

class Routine {
 public:
  struct promise_type {
    double wakeAt = 0;  // game time at which the routine resumes
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void unhandled_exception() { error = std::current_exception(); }
    void return_void() {}

    struct Awaiter {
      promise_type* p;
      float seconds;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) noexcept;
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitForSeconds w) { return Awaiter{this, w.seconds}; }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept
      : h_(std::exchange(o.h_, {})), name_(std::move(o.name_)), cancelled_(o.cancelled_) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
      name_ = std::move(o.name_);
      cancelled_ = o.cancelled_;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return bool(h_); }
  // Done, or cancelled: a cancelled routine is never resumed and is dropped by the loop.
  bool done() const { return cancelled_ || !h_ || h_.done(); }
  void cancel() { cancelled_ = true; }
  double wakeAt() const { return h_ ? h_.promise().wakeAt : 0; }
  // Runs until the next wait or the end; rethrows what the routine threw.
  void resume();
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  std::coroutine_handle<promise_type> h_;
  std::string name_;
  bool cancelled_ = false;
};

}  // namespace eng
