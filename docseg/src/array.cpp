// _Array: growth by whole steps, insertion, removal and giving memory back.
#include "array.h"

#include <stdint.h>
#include <string.h>

#include "alloc.h"
#include "contract.h"

namespace {
const char kSource[] = "docseg/array";

// Bytes of n slots, or 0 when n is negative or the product does not fit.
size_t SlotBytes(long long n) {
  if (n < 0 || (unsigned long long)n > SIZE_MAX / sizeof(void*)) return 0;
  return (size_t)n * sizeof(void*);
}
}  // namespace

_Array::_Array(int nInitSize, int nGrowStep) : pData(nullptr), nGrowBy(nGrowStep), nSize(0), nMaxSize(0) {
  if (nInitSize > 0) {
    pData = (void**)docseg_malloc(SlotBytes(nInitSize));
    if (pData) nMaxSize = nInitSize;
  }
}

_Array::~_Array() {
  if (pData) docseg_free(pData);
}

BOOL _Array::Increase(int IncreaseNum) {
  DOCSEG_CHECK(IncreaseNum >= 0, "IncreaseNum>=0", kSource, "BOOL _Array::Increase(int)");
  int add = IncreaseNum ? IncreaseNum : nGrowBy;
  long long grown = (long long)nMaxSize + add;
  if (add <= 0 || grown > INT32_MAX) return 0;
  size_t bytes = SlotBytes(grown);
  if (!bytes) return 0;
  void** p = (void**)docseg_realloc(pData, bytes);
  if (!p) return 0;
  pData = p;
  nMaxSize = (int)grown;
  return 1;
}

int _Array::Add(void* p) {
  if (nSize == nMaxSize && !Increase(0)) return -1;
  pData[nSize] = p;
  return nSize++;
}

BOOL _Array::InsertAt(int nIndex, void* p) {
  DOCSEG_CHECK(nIndex >= 0, "nIndex>=0", kSource, "BOOL _Array::InsertAt(int, void*)");
  if (nIndex < nSize) {
    if (nMaxSize == INT32_MAX) return 0;
    void** block = (void**)docseg_malloc(SlotBytes((long long)nMaxSize + 1));
    if (!block) return 0;
    memcpy(block, pData, SlotBytes(nIndex));
    block[nIndex] = p;
    memcpy(block + nIndex + 1, pData + nIndex, SlotBytes(nSize - nIndex));
    docseg_free(pData);
    pData = block;
    nSize++;
    nMaxSize++;
    return 1;
  }
  // At or beyond the end the array always grows, by a whole step or up to the index.
  long long n = (long long)nIndex - nMaxSize < nGrowBy ? nGrowBy : (long long)nIndex - nMaxSize + 1;
  if (n > INT32_MAX || !Increase((int)n)) return 0;
  for (int i = nSize; i < nIndex; i++) pData[i] = nullptr;
  pData[nIndex] = p;
  nSize = nIndex + 1;
  return 1;
}

void _Array::SetAt(int nIndex, void* p) {
  DOCSEG_CHECK(nIndex >= 0 && nIndex < nSize, "nIndex>=0 && nIndex<nSize", kSource, "void _Array::SetAt(int, void*)");
  pData[nIndex] = p;
}

void _Array::RemoveAt(int nIndex) {
  DOCSEG_CHECK(nIndex >= 0 && nIndex < nSize, "nIndex>=0 && nIndex<nSize", kSource, "void _Array::RemoveAt(int)");
  memmove(pData + nIndex, pData + nIndex + 1, SlotBytes(nSize - nIndex - 1));
  nSize--;
  CompressMem();
}

void _Array::RemoveAll() {
  nSize = 0;
  CompressMem();
}

void _Array::CompressMem() {
  if (nMaxSize - nSize <= nGrowBy) return;
  int target = nSize + nGrowBy;
  void** p = (void**)docseg_realloc(pData, SlotBytes(target));
  // A failed shrink keeps the old, larger block in use.
  if (!p) return;
  pData = p;
  nMaxSize = target;
}
