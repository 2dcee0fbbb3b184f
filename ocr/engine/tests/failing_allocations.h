// Allocations that fail on a chosen call: malloc, calloc and realloc are wrapped at link time
// (-Wl,--wrap=malloc,--wrap=calloc,--wrap=realloc). Include in one source of a test program only:
// it defines the wrappers.
#ifndef OCRCORE_TESTS_FAILING_ALLOCATIONS_H
#define OCRCORE_TESTS_FAILING_ALLOCATIONS_H

#include <stddef.h>

#include <atomic>

namespace failing_allocations {

// The n-th allocation from now on fails (counting from 0); -1: none fails. Every call is counted.
inline std::atomic<long> g_failAt{-1};
inline std::atomic<long> g_calls{0};

inline bool Fails() {
  const long n = g_calls.fetch_add(1);
  return g_failAt.load() >= 0 && n == g_failAt.load();
}

}  // namespace failing_allocations

extern "C" {
void* __real_malloc(size_t size);
void* __real_calloc(size_t n, size_t size);
void* __real_realloc(void* p, size_t size);
void* __wrap_malloc(size_t size) { return failing_allocations::Fails() ? nullptr : __real_malloc(size); }
void* __wrap_calloc(size_t n, size_t size) {
  return failing_allocations::Fails() ? nullptr : __real_calloc(n, size);
}
void* __wrap_realloc(void* p, size_t size) {
  return failing_allocations::Fails() ? nullptr : __real_realloc(p, size);
}
}

#endif
