// The main window's questions to its page list, answered as "empty" while there is no list.
#ifndef MAINWINDOW_THUMB_H
#define MAINWINDOW_THUMB_H

#include <QString>
#include <QStringList>

class ZtImgThumb;

int thumbItemCount(ZtImgThumb* thumb);
bool thumbHasSelection(ZtImgThumb* thumb);
void thumbAcceptDrops(ZtImgThumb* thumb, bool accept);
// File names of all items in list order.
QStringList thumbFileNames(ZtImgThumb* thumb);

#endif
