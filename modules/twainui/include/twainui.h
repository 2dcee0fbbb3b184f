// Exported interface of libWexaTwainUI: scanner dialogs for a SANE host and settings schemes applied to a device.
#ifndef TWAINUI_H
#define TWAINUI_H

#include <functional>
#include <string>
#include <vector>

#include "ZtDll.h"
#include "sane_ex.h"
#include "twain_identity.h"

class QWidget;

// The exports keep plain names although several take standard-library objects: host and library are
// built with the same standard library. Only these twelve names leave the library.
#define TWAINUI_API extern "C" __attribute__((visibility("default")))

// One candidate of the device selection.
struct _dev_que_ui {
  int id;              // returned by choose_scanner when this device is chosen
  std::string name;    // SANE device name, UTF-8
  std::string serial;  // serial number; tells apart devices of one model
};

// Result callback of the settings and progress dialogs; the library keeps its own copy.
typedef std::function<void(ui_result)> twainui_result_callback;
// Notify function handed back to the caller's scan thread: (event, data, status); events 8 scanning
// started, 10 one image, 12 scanning ended (status 0 success, else data is a UTF-8 description).
typedef std::function<void(int, void*, int)> twainui_notify_function;

// Ownership: texts returned as char* are the library's allocations; release each with twain_ui_free.
// The library handle that show_srclist_ui hands back belongs to the caller (ZtBase_DestroyDll). Every
// request that shows a dialog runs it on the library's UI thread and returns after it has been handled;
// a request that cannot reach the UI thread returns -1 (choose_scanner: -1 as for no choice).

// Id of the chosen device, -1 when none was chosen.
TWAINUI_API int choose_scanner(const std::vector<_dev_que_ui>& devices);
// Loads the device model's scheme file and writes its current scheme into the device; UTF-8 scheme name.
TWAINUI_API char* apply_current_config(const char* dev_name, void* device, SANEAPI* api);
// Writes the current scheme of a scheme-file text (base64, as get_config_content gives it) into the device.
TWAINUI_API int apply_given_config(const char* content, void* device, SANEAPI* api);
// The scheme file of the last apply_current_config as base64 text, or "{}".
TWAINUI_API char* get_config_content(void);
TWAINUI_API void twain_ui_free(void* text);
// A critical message box with UTF-8 text; the two integers are not used.
TWAINUI_API int show_messagebox_ui(void* parent, int type, const char* text, int flags);
// `count` sources; the chosen identity is written to `chosen` (all zero when none was chosen).
TWAINUI_API int show_twain_srclist_ui(const TW_IDENTITY* sources, unsigned int count, const char* current,
                                      QWidget* parent, TW_IDENTITY* chosen);
// Parallel null-ended arrays of backend names and absolute library paths. 0 when a backend was chosen and
// loaded (library, entry points and name written), -2 when the user cancelled (all outputs empty).
TWAINUI_API int show_srclist_ui(const char** names, const char** paths, QWidget* parent, ZtDll__** dll,
                                SANEAPI* api, char* name, unsigned int size);
// Bit 0 closes the progress dialog, bit 1 the settings dialog, bit 2 the message box; -1 also drops every
// stored callback. Never waits for the UI thread.
TWAINUI_API int close_ui(int flags);
TWAINUI_API void pump_ui_message(void);
// Shows the settings dialog of the open device and returns without waiting for it.
TWAINUI_API int show_setting_ui(void* device, void* parent, SANEAPI* api, const char* dev_name, bool with_scan,
                                const twainui_result_callback& callback, twainui_notify_function* notify);
// Shows the scan progress dialog; its notify function is written to *notify when notify is not null.
TWAINUI_API int show_progress_ui(void* parent, const twainui_result_callback& callback,
                                 twainui_notify_function* notify);

#endif
