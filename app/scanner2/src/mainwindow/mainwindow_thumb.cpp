// The page list in the main window: built into the dock with its skin and connected to the window, and
// the page-list calls of the window's workflows.
#include "mainwindow/mainwindow_thumb.h"

#include <QDockWidget>

#include "mainwindow/mainwindow.h"
#include "mainwindow/page_skin.h"
#include "thumb/ZtImgThumb.h"
#include "ui_mainwindow.h"

void MainWindow::createThumb() {
  m_views.m_imgThumb = new ZtImgThumb(ui->dockWidget);
  // An explicit minimum height too: else the dock's layout takes the thumbnail list's unset one (-1), which
  // Qt warns of on every start.
  ui->dockWidget->setMinimumSize(200, 1);
  resizeDocks({ui->dockWidget}, {200}, Qt::Horizontal);
  ui->dockWidget->setWidget(m_views.m_imgThumb);
  // The dock shows no title: an empty, hidden title bar stands in for its own.
  QWidget* title = new QWidget(ui->dockWidget);
  ui->dockWidget->setTitleBarWidget(title);
  title->hide();

  connect(m_views.m_imgThumb, &ZtImgThumb::keyDeleteDown, this, &MainWindow::on_keyDeleteDown);
  connect(m_views.m_imgThumb, &ZtImgThumb::itemCountChanged, this, &MainWindow::on_itemCountChanged);
  connect(m_views.m_imgThumb, &ZtImgThumb::itemSelectingChanged, this, &MainWindow::on_itemSelectingChanged);
  connect(m_views.m_imgThumb, &ZtImgThumb::currItemChanged, this, &MainWindow::on_currItemChanged);
  connect(m_views.m_imgThumb, &ZtImgThumb::itemDoubleClicked, this, &MainWindow::on_itemDoubleClicked);
  connect(m_views.m_imgThumb, QOverload<int>::of(&ZtImgThumb::contextMenuEvent), this,
          &MainWindow::on_thumbContextMenu);
  connect(m_views.m_imgThumb, &ZtImgThumb::drop, this, &MainWindow::on_thumbDrop);

  // The list is new and empty, so its setters cannot refuse; their results are not examined.
  const QImage placeholder(":images/image_rsc/scroll/defItemImage.png");
  m_views.m_imgThumb->setDefItemImage(&placeholder);
  m_views.m_imgThumb->setType(ZtImgThumb::VerticalStrip);
  m_views.m_imgThumb->setItemSize(120);
  m_views.m_imgThumb->setItemTextHeight(0);
  applyPageSkin(m_views.m_imgThumb, loadPageSkin());
}

int thumbItemCount(ZtImgThumb* thumb) {
  int count = 0;
  if (thumb) thumb->getItemCount(&count);
  return count;
}

bool thumbHasSelection(ZtImgThumb* thumb) {
  const int count = thumbItemCount(thumb);
  for (int i = 0; i < count; ++i) {
    bool selected = false;
    if (thumb->itemIsSelect(i, &selected) == ZTBASE_ERR_OK && selected) return true;
  }
  return false;
}

void thumbAcceptDrops(ZtImgThumb* thumb, bool accept) {
  if (thumb) thumb->setAcceptDrops(accept);
}

QStringList thumbFileNames(ZtImgThumb* thumb) {
  QStringList names;
  const int count = thumbItemCount(thumb);
  for (int i = 0; i < count; ++i) names << thumbFileName(thumb, i);
  return names;
}

QString thumbFileName(ZtImgThumb* thumb, int index) {
  QString name;
  if (thumb && thumb->getItemFileName(index, name) != ZTBASE_ERR_OK) name.clear();
  return name;
}

void thumbAddItem(ZtImgThumb* thumb, const QString& file) {
  if (thumb) thumb->addItem(file, false);
}

void thumbOfferPreview(ZtImgThumb* thumb, const QString& file, ZtImage page) {
  if (thumb) thumb->offerPreview(file, page);
}

void thumbInsertItem(ZtImgThumb* thumb, const QString& file, int index) {
  if (thumb) thumb->insertItem(file, index, false);
}

void thumbRemoveAll(ZtImgThumb* thumb) {
  if (thumb) thumb->removeAllItems(ZtImgThumb::RemoveFromList);
}

void thumbReloadAll(ZtImgThumb* thumb) {
  if (thumb) thumb->reloadAllItems();
}

void thumbSetCurrItem(ZtImgThumb* thumb, int index) {
  if (thumb) thumb->setCurrItem(index);
}

void thumbRemoveItem(ZtImgThumb* thumb, int index) {
  if (thumb) thumb->removeItem(index, ZtImgThumb::RemoveFromList);
}

void thumbUpdateItem(ZtImgThumb* thumb, const QString& oldFile, const QString& newFile) {
  if (thumb) thumb->updateItem(oldFile, newFile, false);
}

void thumbRefreshItem(ZtImgThumb* thumb, const QString& file) {
  if (thumb) thumb->refreshItem(file);
}

void thumbNotifyMouseLeave(ZtImgThumb* thumb) {
  if (thumb) thumb->notify_mouse_leave();
}

void thumbSetGrid(ZtImgThumb* thumb, bool grid) {
  if (thumb) thumb->setType(grid ? ZtImgThumb::Grid : ZtImgThumb::VerticalStrip);
}
