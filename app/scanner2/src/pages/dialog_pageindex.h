// Dialog_MoveTo and Dialog_OpenImageIndex: a page number from 1 to the page count, handed out from 0.
#ifndef DIALOG_PAGEINDEX_H
#define DIALOG_PAGEINDEX_H

#include <QDialog>

namespace Ui {
class Dialog_MoveTo;
class Dialog_OpenImageIndex;
}

// The position to which the selected pages move. count: pages in the list; index: the current page
// (0 when none).
class Dialog_MoveTo : public QDialog {
  Q_OBJECT

 public:
  Dialog_MoveTo(int count, int index, QWidget* parent = nullptr);
  ~Dialog_MoveTo() override;
  int getMoveToIndex() const;

 private:
  Ui::Dialog_MoveTo* ui;
};

// The page to open; shown only while the list holds pages.
class Dialog_OpenImageIndex : public QDialog {
  Q_OBJECT

 public:
  Dialog_OpenImageIndex(int count, int index, QWidget* parent = nullptr);
  ~Dialog_OpenImageIndex() override;
  int getIndex() const;

 private slots:
  void on_spinBox_valueChanged(int value);

 private:
  Ui::Dialog_OpenImageIndex* ui;
};

#endif
