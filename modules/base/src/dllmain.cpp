// Library start and end: opens the "app" log under the product name at load, closes it at unload.
#include "ZtBaseLog.h"

namespace {

char g_oemName[] = "WexaScan";
char* oem = g_oemName;  // product name under which this library logs
PaluxLogHandle g_hLog = nullptr;

struct LogMgr {
  LogMgr() { g_hLog = EnableLog(0, oem, "app"); }
  ~LogMgr() {
    DisableLog(g_hLog);
    g_hLog = nullptr;
  }
};

LogMgr g_logMgr;

}  // namespace

namespace ztbase {
PaluxLogHandle logHandle() { return g_hLog; }
}  // namespace ztbase
