#pragma once
// The window's own GL context lent to a thread of its own, for GL work the loop's thread
// must not wait for: a software GL compiles its code for a state on the first draw that
// uses it, tens of milliseconds on the thread that draws. Drawn in the window's own
// context, that code is the window's at once (a twin's reaches it only through the
// driver's disk cache, which llvmpipe misses for some states). The loop's thread lets the
// context go and the worker binds it and works until it is done or the loop wants the
// context back; the worker then lets it go after the step under way, and the loop's thread
// binds it again. GL and the state the work touches are used by one of the two at a time.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace eng {

class SdlWindow;

class GlContextLoan {
 public:
  // What a step of the work asks for next: another step at once; another after a short
  // pause (it waits for something else, a twin's part); none (done, or the loop's thread
  // has something to do first).
  enum class Next { Again, Later, Done };
  // Makes the window's context current on the calling thread; false if the driver refused.
  using Bind = std::function<bool()>;
  // The worker's thread, waiting for a loan; null where there are no threads (a page).
  // `bindOnWorker` binds there (empty: the window's own bindHere()).
  static std::unique_ptr<GlContextLoan> start(SdlWindow& window, Bind bindOnWorker = {});
  // Takes the context back if it is lent, then ends the thread.
  ~GlContextLoan();
  GlContextLoan(const GlContextLoan&) = delete;
  GlContextLoan& operator=(const GlContextLoan&) = delete;

  // On the loop's thread, with the window's context current there and not lent: lets it
  // go, and the worker binds it and runs `step` until it says Done or take() is called.
  void lend(std::function<Next()> step);
  // Lent and not taken back yet (the worker may be done with it).
  bool lent() const { return lent_; }
  // The worker is still at it: false once its step said Done, threw, or it could not bind.
  bool working() const;
  // The context back on the loop's thread, after the step under way. False where the
  // worker could not bind it and ran no step: the caller does the work itself from then
  // on. Rethrows what a step threw. Throws std::runtime_error if the loop's thread cannot
  // bind its context again.
  bool take();
  // Steps run on the worker, all loans together.
  std::size_t steps() const;

 private:
  explicit GlContextLoan(SdlWindow& window, Bind bind) : window_(window), bind_(std::move(bind)) {}
  void run();

  SdlWindow& window_;
  Bind bind_;
  bool lent_ = false;  // the loop's own view
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::function<Next()> step_;  // set while a loan runs
  bool working_ = false, back_ = false, refused_ = false, quit_ = false;
  std::exception_ptr thrown_;
  std::size_t steps_ = 0;
  std::thread thread_;
};

}  // namespace eng
