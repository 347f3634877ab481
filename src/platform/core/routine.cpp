#include "platform/core/routine.h"

#include "platform/core/loop.h"

namespace eng {

void Routine::promise_type::Awaiter::await_suspend(std::coroutine_handle<>) noexcept {
  const Loop* e = Loop::running();
  p->wakeAt = (e ? double(e->time()) : 0.0) + double(seconds);
}

void Routine::resume() {
  if (done()) return;
  // The routine may start another on its component, which can move this Routine inside
  // the component's list: after resuming, only the handle (the frame) is still ours to touch.
  auto h = h_;  // not const: the browser build's handle type resumes only when mutable
  h.resume();
  if (h.promise().error) {
    auto err = std::exchange(h.promise().error, nullptr);
    std::rethrow_exception(err);
  }
}

}  // namespace eng
