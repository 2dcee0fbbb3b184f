// _Array: the growable array of untyped pointers that holds every collection of libdocseg.
#ifndef DOCSEG_ARRAY_H
#define DOCSEG_ARRAY_H

#include "docseg.h"

// Slots are read by indexing pData directly. The array owns its slots, never the elements.
// Invariant: 0 <= nSize <= nMaxSize. Every array of the library is made with (16, 16).
class _Array {
 public:
  void** pData;  // nMaxSize slots, or null when even the first block could not be had
  int nGrowBy;   // grow step in slots
  int nSize;     // elements in use
  int nMaxSize;  // slots in pData

  // Allocates nInitSize slots; on failure the array has no slots (nMaxSize 0) and grows on the
  // first Add like a full one.
  _Array(int nInitSize, int nGrowStep);
  ~_Array();
  _Array(const _Array&) = delete;
  _Array& operator=(const _Array&) = delete;

  // Adds IncreaseNum slots, or nGrowBy when it is 0; 0 and the array unchanged on failure.
  BOOL Increase(int IncreaseNum);
  int GetSize() const { return nSize; }
  // Appends p; its index, or -1 (array unchanged) when growing failed.
  int Add(void* p);
  // Inserts p at nIndex, nulling any slots between the old end and nIndex; 0 on failure.
  BOOL InsertAt(int nIndex, void* p);
  void SetAt(int nIndex, void* p);
  void RemoveAt(int nIndex);
  void RemoveAll();
  // Gives back slots when more than nGrowBy are free.
  void CompressMem();
};

#endif
