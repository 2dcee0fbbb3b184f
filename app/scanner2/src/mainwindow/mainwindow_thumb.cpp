// Page-list questions of the main window; the page list widget joins the window once it is built.
#include "mainwindow/mainwindow_thumb.h"

int thumbItemCount(ZtImgThumb* /*thumb*/) { return 0; }

bool thumbHasSelection(ZtImgThumb* /*thumb*/) { return false; }

void thumbAcceptDrops(ZtImgThumb* /*thumb*/, bool /*accept*/) {}

QStringList thumbFileNames(ZtImgThumb* /*thumb*/) { return QStringList(); }
