// Scan to folder: pages named by the current scheme, multi-page files, the running index and the OCR
// worker; they join the window with the scheme dialog.
#include "mainwindow/mainwindow.h"

bool MainWindow::storeSchemePage(ZtImage /*image*/) { return false; }

void MainWindow::closeSchemeWriter() {}

void MainWindow::storeSchemeStartIndex() {}

void MainWindow::renameInsertedPages() {}
