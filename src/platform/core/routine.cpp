#include "platform/core/routine.h"

#include "platform/core/engine_services.h"

namespace eng {

void Routine::promise_type::Awaiter::await_suspend(std::coroutine_handle<>) noexcept {
  const Engine* e = Services::running();
  p->wakeAt = (e ? double(Services::time(*e)) : 0.0) + double(seconds);
}

void Routine::resume() {
  if (done()) return;
  h_.resume();
  if (h_.promise().error) {
    auto err = std::exchange(h_.promise().error, nullptr);
    std::rethrow_exception(err);
  }
}

}  // namespace eng
