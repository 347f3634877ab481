#include "app/heap_policy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void returnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
  constexpr int kLargeBlock = 256 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

}  // namespace app
