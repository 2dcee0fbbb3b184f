// The twelve exports of libWexaTwainUI: argument checks, then the Manager or the configuration code.
#include "twainui.h"

#include <string.h>

#include <QCoreApplication>
#include <QEventLoop>

#include "Manager.h"
#include "config_apply.h"
#include "twainui_thread.h"

// Forwards the library's calls to the Manager or to the configuration code. Calls that open a
// window get the Manager from Init(), which creates it on first use, and return -1 when there is
// none. Calls with output parameters clear them before any check, so a refused request leaves no
// stale data behind.
int choose_scanner(const std::vector<_dev_que_ui>& devices) {
  Manager* manager = Init();
  return manager ? manager->showDeviceSelect(devices) : -1;
}

char* apply_current_config(const char* dev_name, void* device, SANEAPI* api) {
  Init();  // the translations are loaded for the dialogs that follow; no dialog is shown here
  return ApplyCurrentConfig(dev_name, device, api);
}

int apply_given_config(const char* content, void* device, SANEAPI* api) {
  return ApplyGivenConfig(content, device, api);
}

char* get_config_content(void) { return GetConfigContent(); }

// The text must come from new char[]; the cast is needed because deleting through a void pointer
// is undefined. Null is accepted.
void twain_ui_free(void* text) { delete[] static_cast<char*>(text); }

int show_messagebox_ui(void* parent, int type, const char* text, int flags) {
  Manager* manager = Init();
  return manager ? manager->showMessageBoxUi(parent, type, const_cast<char*>(text), flags) : -1;
}

int show_twain_srclist_ui(const TW_IDENTITY* sources, unsigned int count, const char* current, QWidget* parent,
                          TW_IDENTITY* chosen) {
  if (chosen) memset(chosen, 0, sizeof *chosen);
  // A null list is refused only when the count claims entries; null with count 0 passes on as an
  // empty list.
  if (!sources && count > 0) return -1;
  Manager* manager = Init();
  return manager ? manager->showTwainSrcUi(sources, count, current, parent, chosen) : -1;
}

int show_srclist_ui(const char** names, const char** paths, QWidget* parent, ZtDll__** dll, SANEAPI* api,
                    char* name, unsigned int size) {
  if (dll) *dll = nullptr;
  if (api) memset(api, 0, sizeof *api);
  if (name && size > 0) name[0] = '\0';
  // The loaded library and its entry points must have somewhere to go.
  if (!dll || !api) return -1;
  Manager* manager = Init();
  return manager ? manager->showSaneSrcUi(names, paths, parent, dll, api, name, size) : -1;
}

// Does not go through Init(), so a close request never starts a UI thread just to find nothing
// open.
int close_ui(int flags) { return CloseUi(flags); }

// Handles pending events of the calling thread only, so it serves the windows when the Manager
// lives on the host's thread, not when it has its own.
void pump_ui_message(void) { QCoreApplication::processEvents(QEventLoop::AllEvents); }

int show_setting_ui(void* device, void* parent, SANEAPI* api, const char* dev_name, bool with_scan,
                    const twainui_result_callback& callback, twainui_notify_function* notify) {
  Manager* manager = Init();
  // CurrentScannerCfg() is evaluated only once a Manager exists.
  return manager ? manager->showSettingUi(device, parent, api, dev_name, CurrentScannerCfg(), with_scan, callback,
                                          notify)
                 : -1;
}

int show_progress_ui(void* parent, const twainui_result_callback& callback, twainui_notify_function* notify) {
  Manager* manager = Init();
  return manager ? manager->showProgressUi(parent, callback, notify) : -1;
}
