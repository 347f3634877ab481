#pragma once
// Counts operator new calls in this test program, to check that steady frames reuse
// their buffers.
#include <atomic>

namespace bbtest {
extern std::atomic<long> allocations;
}
