// The main window's calls on its page list (the ZtImgThumb in the dock), in the few forms its workflows use.
#ifndef MAINWINDOW_THUMB_H
#define MAINWINDOW_THUMB_H

#include <QString>
#include <QStringList>

#include "ZtImage.h"

class ZtImgThumb;

// Each call takes the window's list; a null list answers as an empty one and ignores changes.
int thumbItemCount(ZtImgThumb* thumb);
bool thumbHasSelection(ZtImgThumb* thumb);
void thumbAcceptDrops(ZtImgThumb* thumb, bool accept);
// File names of all items in list order; the name of one item ("" out of range).
QStringList thumbFileNames(ZtImgThumb* thumb);
QString thumbFileName(ZtImgThumb* thumb, int index);
void thumbAddItem(ZtImgThumb* thumb, const QString& file);
// Hands the list a page in memory whose file was just written, for that file's thumbnail (any thread).
void thumbOfferPreview(ZtImgThumb* thumb, const QString& file, ZtImage page);
void thumbInsertItem(ZtImgThumb* thumb, const QString& file, int index);
void thumbRemoveAll(ZtImgThumb* thumb);
void thumbReloadAll(ZtImgThumb* thumb);
void thumbSetCurrItem(ZtImgThumb* thumb, int index);
// Removes the entry only (the file stays).
void thumbRemoveItem(ZtImgThumb* thumb, int index);
// Points the item of `oldFile` at `newFile` (an existing file not yet listed); the thumbnail is kept.
void thumbUpdateItem(ZtImgThumb* thumb, const QString& oldFile, const QString& newFile);
void thumbRefreshItem(ZtImgThumb* thumb, const QString& file);
void thumbNotifyMouseLeave(ZtImgThumb* thumb);
// Grid (true) or vertical strip.
void thumbSetGrid(ZtImgThumb* thumb, bool grid);

#endif
