// Page-list calls of the main window; the page list widget joins the window once it is built.
#include "mainwindow/mainwindow_thumb.h"

int thumbItemCount(ZtImgThumb*) { return 0; }
bool thumbHasSelection(ZtImgThumb*) { return false; }
void thumbAcceptDrops(ZtImgThumb*, bool) {}
QStringList thumbFileNames(ZtImgThumb*) { return QStringList(); }
QString thumbFileName(ZtImgThumb*, int) { return QString(); }
void thumbAddItem(ZtImgThumb*, const QString&) {}
void thumbInsertItem(ZtImgThumb*, const QString&, int) {}
void thumbRemoveAll(ZtImgThumb*) {}
void thumbReloadAll(ZtImgThumb*) {}
void thumbSetCurrItem(ZtImgThumb*, int) {}
void thumbRemoveItem(ZtImgThumb*, int) {}
void thumbSetGrid(ZtImgThumb*, bool) {}
void thumbRefreshItem(ZtImgThumb*, const QString&) {}
void thumbNotifyMouseLeave(ZtImgThumb*) {}
void thumbUpdateItem(ZtImgThumb*, const QString&, const QString&) {}
