// The one allocation pair of libdocseg. Every buffer and record of the library comes from here, so
// that a test build can make the n-th allocation fail and check that each caller answers with its
// out-of-memory code and leaks nothing.
#ifndef DOCSEG_ALLOC_H
#define DOCSEG_ALLOC_H

#include <stddef.h>

#include <new>
#include <utility>

// malloc, realloc and free of the library. docseg_malloc(0) and docseg_realloc(p, 0) give a valid
// block of one byte, never null, so that null always means out of memory.
void* docseg_malloc(size_t bytes);
void* docseg_realloc(void* block, size_t bytes);
void docseg_free(void* block);

// calloc-like: count * size bytes, zeroed; null when the product overflows or memory runs out.
void* docseg_calloc(size_t count, size_t size);

// A record built in a block of docseg_malloc: null when the block cannot be had. The constructor
// must not throw (the library's records have none that do).
template <class T, class... Args>
T* docseg_new(Args&&... args) {
  void* block = docseg_malloc(sizeof(T));
  if (!block) return nullptr;
  return new (block) T(std::forward<Args>(args)...);
}

// Destroys and frees a record of docseg_new; nothing for null.
template <class T>
void docseg_delete(T* record) {
  if (!record) return;
  record->~T();
  docseg_free(record);
}

// Failure hook of the test build (the static library; the shared library has no hook and these
// two do nothing there). docseg_alloc_fail_at(n) makes the n-th allocation from now on fail
// (1 = the next one) and every later one succeed again; 0 turns the failure off.
// docseg_alloc_count() is the number of allocations asked for since the last docseg_alloc_fail_at.
void docseg_alloc_fail_at(long n);
long docseg_alloc_count();

#endif
