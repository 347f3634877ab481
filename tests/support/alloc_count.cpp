/*
 * Replaces the program's plain and array new and delete with versions on malloc and free that
 * count each request, except under AddressSanitizer.
 */
#include "support/alloc_count.h"

#include <cstdlib>
#include <new>

// gcc says __SANITIZE_ADDRESS__; clang answers only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define BB_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BB_ASAN 1
#endif
#endif

namespace bbtest {
std::atomic<long> allocations{0};
#ifdef BB_ASAN
const bool countingAllocations = false;
#else
const bool countingAllocations = true;
#endif
}  // namespace bbtest

#ifndef BB_ASAN
void* operator new(std::size_t n) {
  bbtest::allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure, so an empty request asks for one
  // byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single form, so an array adds one to the count.
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
