#pragma once
// Counts operator new calls in this test program, to check that steady frames reuse
// their buffers. AddressSanitizer brings its own operator new, so there it stays off.
#include <atomic>

namespace bbtest {
extern std::atomic<long> allocations;
extern const bool countingAllocations;
}  // namespace bbtest
