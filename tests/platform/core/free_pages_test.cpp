// The free pages inside the heap go back to the system, not only its free top.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/core/free_pages.h"
#include "support/alloc_count.h"

namespace {

double residentMB() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return -1;
  const int n = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return n == 2 ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0 : -1;
}

TEST(FreePages, HolesBetweenHeldBlocksLeaveTheResidentSet) {
#if !defined(__GLIBC__)
  GTEST_SKIP() << "glibc's allocator only";
#endif
  if (!bbtest::countingAllocations) GTEST_SKIP() << "a sanitizer's allocator holds the heap";
  // 48 MB in small blocks, then every block freed but one in 64: the heap is holes of
  // 63 kB between blocks still held, the last of them at its top, so freeing alone gives
  // back next to nothing.
  constexpr std::size_t kBlock = 1024, kBlocks = 48 * 1024;
  std::vector<void*> blocks(kBlocks);
  for (void*& b : blocks) {
    b = std::malloc(kBlock);
    ASSERT_NE(b, nullptr);
    static_cast<volatile char*>(b)[0] = 1;
    static_cast<volatile char*>(b)[kBlock - 1] = 1;
  }
  for (std::size_t i = 0; i < kBlocks; ++i)
    if (i % 64 != 63) std::free(blocks[i]), blocks[i] = nullptr;
  const double holding = residentMB();
  eng::giveBackFreePages();
  const double after = residentMB();
  for (void* b : blocks) std::free(b);
  ASSERT_GT(holding, 0);
  EXPECT_LT(after, holding - 30) << "resident " << holding << " MB with the holes, " << after << " MB after";
}

}  // namespace
