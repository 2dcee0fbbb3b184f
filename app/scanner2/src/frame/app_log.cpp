// The program's log handle and the names its log is opened under.
#include "frame/app_log.h"

PaluxLogHandle g_hLog = nullptr;

// A static text that outlives every log handle opened with it.
char g_productName[] = "WexaScan";
const char kAppLogModule[] = "app";

bool logZtResult(ZtResult result, const char* call) {
  if (result == ZTBASE_ERR_OK) return true;
  ErrorLog(g_hLog, "%s failed with result %d", call, int(result));
  return false;
}
