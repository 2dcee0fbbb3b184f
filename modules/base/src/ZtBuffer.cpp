// Byte buffers: owned copies or wrappers of the caller's memory.
#include "ZtBuffer.h"

#include <stdlib.h>
#include <string.h>

// Pairs a heap-allocated header with a data block that is either malloc'd here or borrowed from
// the caller. The create and clone calls all end in one helper that records which, and destruction
// follows that record. Creation refuses size 0, so a later clone never allocates zero bytes.
struct ZtBuffer__ {
  ZtByte* data;
  ZtUInt size;
  ZtUInt own;  // 1: the buffer frees data
};

namespace {

// Writes the out-parameter only on success; on failure the data block still belongs to the caller
// of this helper.
ZtResult makeBuffer(ZtByte* data, ZtUInt size, ZtUInt own, ZtBuffer__** buffer) {
  auto* b = static_cast<ZtBuffer__*>(malloc(sizeof(ZtBuffer__)));
  if (!b) return ZTBASE_ERR_OUTOFMEMORY;
  b->data = data;
  b->size = size;
  b->own = own;
  *buffer = b;
  return ZTBASE_ERR_OK;
}

ZtResult copyBuffer(const ZtByte* data, ZtUInt size, ZtBuffer__** buffer) {
  auto* copy = static_cast<ZtByte*>(malloc(size));
  if (!copy) return ZTBASE_ERR_OUTOFMEMORY;
  memcpy(copy, data, size);
  ZtResult r = makeBuffer(copy, size, 1, buffer);
  // Without a header nothing else would hold the copy, so it is freed here.
  if (r != ZTBASE_ERR_OK) free(copy);
  return r;
}

}  // namespace

ZtResult ZtBase_CreateBuffer(ZtUInt size, ZtBuffer__** buffer) {
  if (size == 0 || !buffer) return ZTBASE_ERR_INVALIDARG;
  // The bytes stay uninitialised until the caller fills them.
  auto* data = static_cast<ZtByte*>(malloc(size));
  if (!data) return ZTBASE_ERR_OUTOFMEMORY;
  ZtResult r = makeBuffer(data, size, 1, buffer);
  if (r != ZTBASE_ERR_OK) free(data);
  return r;
}

ZtResult ZtBase_CreateBufferFromData(const ZtByte* data, ZtUInt size, ZtBuffer__** buffer) {
  if (!data || size == 0 || !buffer) return ZTBASE_ERR_INVALIDARG;
  return copyBuffer(data, size, buffer);
}

ZtResult ZtBase_CreateBufferWithData(ZtByte* data, ZtUInt size, ZtBuffer__** buffer) {
  if (!data || size == 0 || !buffer) return ZTBASE_ERR_INVALIDARG;
  return makeBuffer(data, size, 0, buffer);
}

ZtResult ZtBase_CloneBuffer(ZtBuffer__* src, ZtBuffer__** buffer) {
  if (!src || !buffer) return ZTBASE_ERR_INVALIDARG;
  // The copy owns its data even when the source merely wraps memory, so it can outlive that
  // memory.
  return copyBuffer(src->data, src->size, buffer);
}

ZtResult ZtBase_DestroyBuffer(ZtBuffer__* buffer) {
  if (!buffer) return ZTBASE_ERR_INVALIDARG;
  // Wrapped memory is left alone; the header itself is always freed.
  if (buffer->own) free(buffer->data);
  free(buffer);
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_GetBufferData(ZtBuffer__* buffer, ZtByte** data) {
  if (!buffer || !data) return ZTBASE_ERR_INVALIDARG;
  *data = buffer->data;
  return ZTBASE_ERR_OK;
}

ZtResult ZtBase_GetBufferSize(ZtBuffer__* buffer, ZtUInt* size) {
  if (!buffer || !size) return ZTBASE_ERR_INVALIDARG;
  *size = buffer->size;
  return ZTBASE_ERR_OK;
}
