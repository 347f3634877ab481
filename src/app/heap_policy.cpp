#include "app/heap_policy.h"

// <cstdlib> first: it is what says whether the C library is glibc (__GLIBC__).
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void keepTheHeapSmall() {
#if defined(__GLIBC__)
  constexpr int kLargeBlock = 256 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  // One heap for every thread: a thread's own arena keeps the top it grew to for good
  // (only the main heap's is ever trimmed), and the images' reading threads each left
  // 1-4 MB in theirs, free but resident. They make few allocations (whole images,
  // mostly), so sharing one heap costs them no waiting.
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace app
