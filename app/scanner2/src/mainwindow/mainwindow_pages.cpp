// Page-list commands: files dropped on the viewer, moving items; they work on the page list.
#include "mainwindow/mainwindow.h"

void MainWindow::on_viewerDrop(const QObject* /*source*/, const QStringList& /*files*/) {}

void MainWindow::on_act_moveTo_triggered() {}
