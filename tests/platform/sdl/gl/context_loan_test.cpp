// The window's GL context lent to a thread of its own and taken back: the steps run there
// with the context current, none while this thread holds it, and it is current here again
// once taken back, whatever the steps did.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/sdl/gl/api.h"
#include "platform/sdl/gl/context_loan.h"
#include "platform/sdl/sdl_window.h"
#include "support/render_env.h"

namespace {

using namespace eng;
using Next = GlContextLoan::Next;

TEST(ContextLoan, StepsRunOnTheLentThreadAndTheContextComesBack) {
  bbtest::headlessEnvironment();
  SdlWindow window(WindowConfig{"test", 64, 64, false, false, true});
  SDL_GLContext own = SDL_GL_GetCurrentContext();
  ASSERT_NE(own, nullptr);
  struct Case {
    const char* name;
    bool refused;   // the driver will not bind it there
    int throwsAt;   // the step that throws (0: none)
    int doneAt;     // the step that says Done (0: never; take() stops it)
    bool later;     // each step asks for a pause
    bool ran;       // take()'s answer
    int steps;      // run, where known
  } cases[] = {
      {"done after three", false, 0, 3, false, true, 3},
      {"pausing until taken back", false, 0, 0, true, true, -1},
      {"a step throws", false, 2, 0, false, true, 2},
      {"refused", true, 0, 3, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto loan = GlContextLoan::start(window, c.refused ? GlContextLoan::Bind([] { return false; }) : GlContextLoan::Bind{});
    ASSERT_NE(loan, nullptr);
    std::atomic<int> steps{0}, wrongPlace{0};
    const std::thread::id here = std::this_thread::get_id();
    loan->lend([&] {
      const int n = ++steps;
      // The window's context, current on another thread than the loop's.
      if (std::this_thread::get_id() == here || SDL_GL_GetCurrentWindow() != window.handle() ||
          !SDL_GL_GetCurrentContext() || !gl.GetString(GL_VERSION))
        ++wrongPlace;
      if (n == c.throwsAt) throw std::runtime_error("a step failed");
      if (n == c.doneAt) return Next::Done;
      return c.later ? Next::Later : Next::Again;
    });
    EXPECT_TRUE(loan->lent());
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "still current on the loop's thread while lent";
    // Wait for the work to end on its own where it does; a pausing one is cut short.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (c.doneAt + c.throwsAt + c.refused > 0 && loan->working() && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::yield();
    if (c.later)
      while (steps < 2 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    bool ran = false;
    if (c.throwsAt) {
      EXPECT_THROW(ran = loan->take(), std::runtime_error);
      ran = true;
    } else {
      ran = loan->take();
    }
    EXPECT_EQ(ran, c.ran);
    EXPECT_FALSE(loan->lent());
    EXPECT_FALSE(loan->working());
    EXPECT_EQ(wrongPlace, 0);
    if (c.steps >= 0) EXPECT_EQ(steps, c.steps);
    else EXPECT_GE(steps, 2);
    EXPECT_EQ(int(loan->steps()), steps.load());
    EXPECT_EQ(SDL_GL_GetCurrentContext(), own) << "not current here again";
    EXPECT_NE(gl.GetString(GL_VERSION), nullptr);
  }
}

}  // namespace

namespace {

// Only where the event pump leaves the GL surface alone is the context lent at all.
TEST(ContextLoan, IsLentOnlyWhereTheEventPumpLeavesTheSurfaceAlone) {
  const struct {
    const char* driver;
    bool lends;
  } cases[] = {{"x11", true}, {"offscreen", true}, {"wayland", false}, {"KMSDRM", false},
               {"Android", false}, {"", false}, {nullptr, false}};
  for (const auto& c : cases)
    EXPECT_EQ(eng::lendsContextOn(c.driver), c.lends) << (c.driver ? c.driver : "(none)");
}

}  // namespace
