#include "platform/sdl/gl/context_loan.h"

#include <chrono>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/sdl/host.h"
#include "platform/sdl/sdl_window.h"

namespace eng {
namespace {

// How long a step that waits for something else pauses before the next: short against a
// compile (tens of ms), and take() cuts it short.
constexpr std::chrono::milliseconds kPause{4};

}  // namespace

std::unique_ptr<GlContextLoan> GlContextLoan::start(SdlWindow& window, Bind bindOnWorker) {
#if defined(__EMSCRIPTEN__)
  // A page's GL context belongs to its canvas, on the page's one thread.
  (void)window, (void)bindOnWorker;
  return nullptr;
#else
  if (!host::hasThreads() || !window.contextLendable()) return nullptr;
  if (!bindOnWorker) bindOnWorker = [&window] { return window.bindHere(); };
  std::unique_ptr<GlContextLoan> loan(new GlContextLoan(window, std::move(bindOnWorker)));
  try {
    loan->thread_ = std::thread([l = loan.get()] { l->run(); });
  } catch (const std::system_error&) {
    return nullptr;  // no thread to be had now (a process or memory limit)
  }
  return loan;
#endif
}

void GlContextLoan::run() {
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    cv_.wait(lock, [this] { return quit_ || working_; });
    if (quit_) return;
    lock.unlock();
    const bool bound = bind_();
    if (bound) {
      for (;;) {
        lock.lock();
        const bool back = back_;
        lock.unlock();
        if (back) break;
        Next next = Next::Done;
        try {
          next = step_();
        } catch (...) {
          lock.lock();
          thrown_ = std::current_exception();
          lock.unlock();
        }
        lock.lock();
        ++steps_;
        lock.unlock();
        if (next == Next::Done) break;
        if (next == Next::Later) {
          lock.lock();
          cv_.wait_for(lock, kPause, [this] { return back_; });
          lock.unlock();
        }
      }
      // Let go before saying so: the loop's thread binds it as soon as it hears.
      window_.release();
    }
    lock.lock();
    refused_ = !bound;
    working_ = false;
    step_ = nullptr;
    cv_.notify_all();
  }
}

void GlContextLoan::lend(std::function<Next()> step) {
  if (lent_) return;
  window_.release();
  {
    const std::lock_guard<std::mutex> lock(m_);
    step_ = std::move(step);
    back_ = false;
    working_ = true;
  }
  lent_ = true;
  cv_.notify_all();
}

bool GlContextLoan::working() const {
  const std::lock_guard<std::mutex> lock(m_);
  return working_;
}

std::size_t GlContextLoan::steps() const {
  const std::lock_guard<std::mutex> lock(m_);
  return steps_;
}

bool GlContextLoan::take() {
  if (!lent_) return true;
  std::unique_lock<std::mutex> lock(m_);
  back_ = true;
  cv_.notify_all();
  cv_.wait(lock, [this] { return !working_; });
  const bool refused = std::exchange(refused_, false);
  const std::exception_ptr thrown = std::exchange(thrown_, nullptr);
  lock.unlock();
  lent_ = false;
  if (!window_.bindHere()) throw std::runtime_error("the GL context lent to the warm-up's thread cannot be bound again");
  if (thrown) std::rethrow_exception(thrown);
  return !refused;
}

GlContextLoan::~GlContextLoan() {
  try {
    take();
  } catch (const std::exception&) {
    // Ending: what the step threw has no one left to hear it.
  }
  {
    const std::lock_guard<std::mutex> lock(m_);
    quit_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

}  // namespace eng
