// A host without a Qt application, as a client of the SANE client library drives libWexaTwainUI: a scan's
// progress window, its notifications and its close, then the end of the process.
#include <stdio.h>
#include <string.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "twainui.h"

int main(int argc, char** argv) {
  // "open": the process ends while the progress window is still up (a host that exits mid-scan).
  const bool leaveOpen = argc > 1 && strcmp(argv[1], "open") == 0;
  std::atomic<int> closed{0};
  twainui_notify_function notify;
  const twainui_result_callback callback = [&](ui_result r) {
    if (r == UI_RESULT_CLOSED) ++closed;
  };
  if (show_progress_ui(nullptr, callback, &notify) != 0) {
    fprintf(stderr, "no progress window\n");
    return 2;
  }
  notify(8, nullptr, 0);  // working
  for (int i = 0; i < 3; ++i) notify(10, nullptr, 0);  // pages
  if (!leaveOpen) {
    notify(12, const_cast<char*>("done"), 0);  // the scan ended
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    close_ui(1);
  }
  return 0;
}
