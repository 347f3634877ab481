// The game's heap policy is in force: a large block gets pages of its own even after a far
// larger one was freed (glibc, left to itself, would then take it from the heap).
#include <gtest/gtest.h>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/heap_policy.h"
#include "support/alloc_count.h"

namespace {

TEST(HeapPolicy, ALargeBlockHasPagesOfItsOwnAfterALargerOneWasFreed) {
#if defined(__GLIBC__)
  if (!bbtest::countingAllocations) GTEST_SKIP() << "a sanitizer's allocator holds the heap";
  app::keepTheHeapSmall();
  // Held through volatile pointers: a compiler may drop a block that nothing reads.
  void* volatile large = std::malloc(16 << 20);
  std::free(large);
  const std::size_t before = mallinfo2().hblks;
  void* volatile block = std::malloc(1 << 20);
  const std::size_t during = mallinfo2().hblks;
  std::free(block);
  EXPECT_EQ(during, before + 1) << "a 1 MB block taken from the heap";
#else
  GTEST_SKIP() << "glibc's allocator only";
#endif
}

}  // namespace
