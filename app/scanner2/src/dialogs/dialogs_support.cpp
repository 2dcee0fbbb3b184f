// Small helpers the dialogs share: result texts and the program's folders in the documents folder.
#include "ZtUtility.h"
#include "dialogs/frame_services.h"
#include "frame/app_log.h"
#include "mainwindow/mainwindow.h"

QString resultMessage(unsigned code) { return MainWindow::getLogInfo(code); }

QString documentsProgramFolder(const QString& leaf) {
  // A failing call contributes an empty text, as the 512-byte areas start empty.
  char documents[512] = {0};
  char process[512] = {0};
  ZT_LOGGED(ZtBase_GetDocumentsPath(documents, sizeof documents));
  ZT_LOGGED(ZtBase_GetProcessName(process, sizeof process));
  return getStdFileName(QString::fromUtf8(documents) + QString::fromUtf8(process) + "/" + leaf + "/");
}
