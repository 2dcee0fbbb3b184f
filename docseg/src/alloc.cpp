// The allocation pair of libdocseg over the C library, with the failure hook of the test build.
#include "alloc.h"

#include <stdint.h>
#include <stdlib.h>

#ifdef DOCSEG_ALLOC_HOOK
#include <atomic>

namespace {
// Test-build state only: the shared library is compiled without it and keeps no state at all.
std::atomic<long> g_asked{0};
std::atomic<long> g_fail_at{0};

bool docseg_alloc_refused() {
  long n = ++g_asked;
  long at = g_fail_at.load();
  return at > 0 && n == at;
}
}  // namespace

void docseg_alloc_fail_at(long n) {
  g_asked = 0;
  g_fail_at = n < 0 ? 0 : n;
}

long docseg_alloc_count() { return g_asked.load(); }
#else
namespace {
inline bool docseg_alloc_refused() { return false; }
}  // namespace

void docseg_alloc_fail_at(long) {}
long docseg_alloc_count() { return 0; }
#endif

void* docseg_malloc(size_t bytes) {
  if (docseg_alloc_refused()) return nullptr;
  return malloc(bytes ? bytes : 1);
}

void* docseg_realloc(void* block, size_t bytes) {
  if (docseg_alloc_refused()) return nullptr;
  return realloc(block, bytes ? bytes : 1);
}

void* docseg_calloc(size_t count, size_t size) {
  if (size && count > SIZE_MAX / size) return nullptr;
  if (docseg_alloc_refused()) return nullptr;
  return calloc(count ? count : 1, size ? size : 1);
}

void docseg_free(void* block) { free(block); }
