#include "platform/core/free_pages.h"

// <cstdlib> first: it is what says whether the C library is glibc (__GLIBC__).
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void giveBackFreePages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace eng
