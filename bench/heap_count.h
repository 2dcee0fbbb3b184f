// Counting of the C allocator's live and peak bytes for the engine benchmarks: including this header in
// exactly one source of a benchmark wraps malloc, calloc, realloc and free (single-threaded use).
#ifndef BENCH_HEAP_COUNT_H
#define BENCH_HEAP_COUNT_H

#include <malloc.h>
#include <stddef.h>

#include <algorithm>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace heapcount {

inline size_t g_live = 0, g_peak = 0;

inline void Took(void* p) {
  if (!p) return;
  g_live += malloc_usable_size(p);
  if (g_live > g_peak) g_peak = g_live;
}

inline void Gave(void* p) {
  if (p) g_live -= std::min(g_live, malloc_usable_size(p));
}

// Starts a measurement: the live bytes now, with the peak reset to them.
inline size_t Start() {
  g_peak = g_live;
  return g_live;
}
// The peak above `base` since Start.
inline size_t PeakSince(size_t base) { return g_peak > base ? g_peak - base : 0; }

}  // namespace heapcount

extern "C" void* malloc(size_t n) {
  void* p = __libc_malloc(n);
  heapcount::Took(p);
  return p;
}
extern "C" void* calloc(size_t n, size_t s) {
  void* p = __libc_calloc(n, s);
  heapcount::Took(p);
  return p;
}
extern "C" void* realloc(void* q, size_t n) {
  heapcount::Gave(q);
  void* p = __libc_realloc(q, n);
  heapcount::Took(p);
  if (!p && n && q) heapcount::Took(q);  // the old block stays
  return p;
}
extern "C" void free(void* p) {
  heapcount::Gave(p);
  __libc_free(p);
}

#endif
