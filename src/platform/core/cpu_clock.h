#pragma once
// CPU time of the calling thread, in seconds: what the machine pays for a piece of work,
// unlike wall-clock time, which a loaded machine or a wait for the display inflates.
// 0 where the system cannot tell.
#include <ctime>

namespace eng {

inline double threadCpuSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace eng
