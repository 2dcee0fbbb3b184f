// What the dialogs take from the rest of the program: configuration values, path helpers, result texts.
#ifndef DIALOGS_FRAME_SERVICES_H
#define DIALOGS_FRAME_SERVICES_H

#include <QString>

#include "frame/app_cfg.h"
#include "frame/app_string.h"

// The translated text of a result code, as the main window shows it after a failed file operation.
QString resultMessage(unsigned code);
// The documents folder, the program name and `leaf`, standardised, ending in "/".
QString documentsProgramFolder(const QString& leaf);

#endif
