// Pixel buffers of large images, kept for a while after their image is gone so that the next page reuses them;
// a buffer nobody takes within two seconds goes back to the system.
#ifndef ZTBASE_IMAGE_POOL_H
#define ZTBASE_IMAGE_POOL_H

#include <cstddef>

#include "ZtBaseDef.h"

namespace ztbase {

// A buffer of at least `bytes` bytes (its contents are undefined), or null when memory is short.
// Give it back with ReleasePixels and the same byte count.
ZtByte* AcquirePixels(std::size_t bytes);
void ReleasePixels(ZtByte* data, std::size_t bytes);

// Frees every buffer the pool keeps.
void TrimPixelPool();

// Buffers the pool keeps now and their bytes (for tests).
void PixelPoolState(std::size_t* buffers, std::size_t* bytes);

}  // namespace ztbase

#endif
