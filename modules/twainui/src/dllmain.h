// The library's log, opened when the library loads and closed when it unloads.
#ifndef DLLMAIN_H
#define DLLMAIN_H

#include "paluxlog.h"

// Product name under which the library writes its log (not exported).
extern const char* oem;

// Handle of the library's log; null before load and after unload (the log calls accept null).
PaluxLogHandle twainui_log();

#endif
