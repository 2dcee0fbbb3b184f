// Page-list commands: opening and inserting files, drops on the viewer and the list, moving items.
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "thumb/ZtImgThumb.h"

void MainWindow::on_act_open_triggered() {}

void MainWindow::on_viewerDrop(const QObject* /*source*/, const QStringList& /*files*/) {}

void MainWindow::on_act_moveTo_triggered() {}

std::vector<int> MainWindow::selectedItemIndexes() const {
  std::vector<int> indexes;
  const int count = thumbItemCount(m_imgThumb);
  for (int i = 0; i < count; ++i) {
    bool selected = false;
    if (m_imgThumb->itemIsSelect(i, &selected) == ZTBASE_ERR_OK && selected) indexes.push_back(i);
  }
  return indexes;
}
