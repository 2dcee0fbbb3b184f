// The program's log handle: opened by main, passed to every log call (ErrorLog(g_hLog, ...)).
#ifndef APP_LOG_H
#define APP_LOG_H

#include "ZtBaseDef.h"
#include "paluxlog.h"

// Set once by main right after the application object exists and set to 0 after the event loop;
// a zero handle is accepted by every log call and writes nothing.
extern PaluxLogHandle g_hLog;

// Product and module names under which the program's log is opened.
extern char g_productName[];
extern const char kAppLogModule[];

// A ZtBase_ result that only the log needs to know of: a failure is logged with the call's text and
// its result. True when the call succeeded. ZT_LOGGED(call) passes the call's own text.
bool logZtResult(ZtResult result, const char* call);
#define ZT_LOGGED(call) logZtResult((call), #call)

#endif
