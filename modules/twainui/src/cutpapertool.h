// Crop-area dialog: paper, resolution and unit, the crop widget and the four value fields.
#ifndef CUTPAPERTOOL_H
#define CUTPAPERTOOL_H

#include <QDialog>
#include <QRectF>
#include <QString>

namespace Ui {
class CutPaperTool;
}

// The caller keeps the rectangle (millimetres) and the unit index between openings:
// construct, setCutRectMM, exec, then on acceptance getCutRectMM and getUnit.
class CutPaperTool : public QDialog {
  Q_OBJECT

 public:
  // width: the paper's drawn width in widget pixels; unit: 0 millimetres, 1 inches,
  // 2 pixels (any other value selects millimetres).
  CutPaperTool(int dpi, const QString& paperName, int width, int unit, QWidget* parent = nullptr);
  ~CutPaperTool() override;

  void setCutRectMM(QRectF& rect);
  void setCutRectPixel(QRectF& rect);
  QRectF getCutRectMM();
  QRectF getCutRectPixel();
  int getUnit();
  void setSizeLabel();
  void setSizeInit();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private slots:
  void cutRectXSlot(double x);
  void cutRectYSlot(double y);
  void cutRectWidthSlot(double w);
  void cutRectHeightSlot(double h);
  void lineEditEnableSlot(bool b);
  void on_startXEdt_textEdited(QString arg1);
  void on_startYEdt_textEdited(QString arg1);
  void on_rectWidth_textEdited(QString arg1);
  void on_rectHeight_textEdited(QString arg1);
  void on_comboBox_2_currentIndexChanged(int index);
  void on_buttonBox_accepted();
  void on_buttonBox_rejected();
  void on_pbtn_init_clicked();

 private:
  Ui::CutPaperTool* ui;
  int m_unit = 0;
  int m_dpi = 0;
  QString m_paperName;
};

#endif
