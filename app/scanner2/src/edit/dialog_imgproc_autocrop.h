// Dialog_ImgProc_AutoCrop: what the automatic crop does (crop, deskew, fill the black frame, advanced
// parameters), with a before and after example for the option under the pointer.
#ifndef DIALOG_IMGPROC_AUTOCROP_H
#define DIALOG_IMGPROC_AUTOCROP_H

#include <QDialog>

class QAbstractButton;
class QButtonGroup;

namespace Ui {
class Dialog_ImgProc_AutoCrop;
}

// The nine result values hold the defaults until OK reads the controls into them (and into config.ini
// section autoCrop); read them only after an accepted exec().
class Dialog_ImgProc_AutoCrop : public QDialog {
  Q_OBJECT

 public:
  explicit Dialog_ImgProc_AutoCrop(QWidget* parent = nullptr);
  ~Dialog_ImgProc_AutoCrop() override;

  void updateExample(int index);
  int shownExample() const { return m_exampleIndex; }

  bool crop = false;
  bool deskew = false;
  bool fillBlank = false;
  bool convex = true;
  bool autoColor = true;
  bool useAdvancedParam = false;
  int threshold = 40;
  int noise = 8;
  int indent = 5;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;

 private slots:
  void on_buttonBox_clicked(QAbstractButton* button);
  void on_buttonBox_accepted();

 private:
  Ui::Dialog_ImgProc_AutoCrop* ui;
  int m_exampleIndex = -1;
  QButtonGroup* m_outline;
  QButtonGroup* m_colour;
};

#endif
