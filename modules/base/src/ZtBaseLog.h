// The base library's log handle, opened at load and closed at unload (dllmain.cpp).
#ifndef ZTBASELOG_H
#define ZTBASELOG_H

#include "paluxlog.h"

namespace ztbase {
// Handle from EnableLog(0, oem, "app"); null before load and after unload.
PaluxLogHandle logHandle();
}  // namespace ztbase

#endif
