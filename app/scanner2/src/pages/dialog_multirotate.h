// Dialog_MultiRotate: how far and which pages to rotate; carried out by Dialog_MultiRotateImageFile.
#ifndef DIALOG_MULTIROTATE_H
#define DIALOG_MULTIROTATE_H

#include <QDialog>

namespace Ui {
class Dialog_MultiRotate;
}
class QButtonGroup;

// Rotation id: 0 90 degrees clockwise, 1 180 degrees, 2 90 degrees counter-clockwise. Page id: 0 the
// current page, 1 the selected pages, 2 pages 1, 3, 5..., 3 pages 2, 4, 6..., 4 all pages. Neither is
// stored: every opening starts at 0 and 0.
class Dialog_MultiRotate : public QDialog {
  Q_OBJECT

 public:
  explicit Dialog_MultiRotate(QWidget* parent = nullptr);
  ~Dialog_MultiRotate() override;

  int m_rotationId = 0;
  int m_pageId = 0;

  // The 0-based pages that a page id names in a list of `count` pages, given the current page (-1 for
  // none) and the selected pages.
  static std::vector<int> pagesOf(int pageId, int count, int current, const std::vector<int>& selected);

 private slots:
  void onRotationRbtnClicked(int id);
  void onPageRbtnClicked(int id);

 private:
  Ui::Dialog_MultiRotate* ui;
  QButtonGroup* m_rotationGroup;
  QButtonGroup* m_pageGroup;
};

#endif
