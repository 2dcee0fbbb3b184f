// The library's UI thread: the one Manager of the process, in the host's GUI thread or a thread of its own.
#ifndef TWAINUI_THREAD_H
#define TWAINUI_THREAD_H

#include "sane_ex.h"

class Manager;
class QWidget;

// Makes the Manager on first use: on the calling thread when the process has a Qt application, else on a
// UI thread of the library's own (started once) with its own Qt application. Null when the UI thread
// could not be started.
Manager* Init();
// The Manager, or null before the first request (and after close_ui(-1) in host mode).
Manager* CurrentManager();
// Body of close_ui.
int CloseUi(int flags);
// Asks the abnormal-image dialog about a page: 1 keep it, 0 discard it. `parent` is not used.
int abnormal_image(SANE_Image* image, QWidget* parent);

#endif
