// Load and unload of libWexaTwainUI: the log of module "app" under the product name.
#include "dllmain.h"

#include <atomic>

const char* oem = "WexaScan";

namespace {

// Written at load and unload, read by every thread that logs.
std::atomic<PaluxLogHandle> g_hLog{EnableLog(0, oem, "app")};

// Closes the log when the library unloads.
struct LogMgr {
  ~LogMgr() { DisableLog(g_hLog.exchange(nullptr)); }
} g_logMgr;

}  // namespace

PaluxLogHandle twainui_log() { return g_hLog.load(); }
