// Tone-curve dialog: presets, channel choice and the gray and RGB lookup tables for the device.
#ifndef SETPICCLRTOOL_H
#define SETPICCLRTOOL_H

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QVector>

namespace Ui {
class setPicClrTool;
}

// Tables handed back:
// - gray table: 256 bytes, byte i the gray curve's output for input i;
// - RGB table: 1024 bytes, four blocks of 256 in the order RGB master, red, green, blue.
// The key table lists the RGB, red, green and blue key lists in the same order.
class setPicClrTool : public QDialog {
  Q_OBJECT

 public:
  // grayMode 0: a colour image (channels RGB, red, green, blue); any other value: gray only.
  explicit setPicClrTool(int grayMode, QWidget* parent = nullptr);
  ~setPicClrTool() override;

  void setRgbAndColorType(int preset, int channel);
  // Preset index, then channel index.
  QVector<int> getRgbAndColorType();

  void setRGBKeyTable(QVector<QList<QPoint> >& table);
  QVector<QList<QPoint> > getRGBKeyTable();
  void setGrayKeyTable(QList<QPoint>& keys);
  QList<QPoint> getGrayKeyTable();

  void setRgbKeyPoint(const QList<QPoint>& keys);
  void setRedKeyPoint(const QList<QPoint>& keys);
  void setGreenKeyPoint(const QList<QPoint>& keys);
  void setBlueKeyPoint(const QList<QPoint>& keys);
  void setGrayKeyPoint(const QList<QPoint>& keys);
  QList<QPoint> getRgbKeyPoint() const;
  QList<QPoint> getRedKeyPoint() const;
  QList<QPoint> getGreenKeyPoint() const;
  QList<QPoint> getBlueKeyPoint() const;
  QList<QPoint> getGrayKeyPoint() const;

  QVector<int> getRgbALLPoint();
  QVector<int> getRedALLPoint();
  QVector<int> getGreenALLPoint();
  QVector<int> getBlueALLPoint();
  QVector<int> getGrayALLPoint();

  // Fill the caller's table. A length other than 256 (1024) throws the const char*
  // "length is not 256." ("length is not 1024."), a null table "table is null.";
  // the table is then left untouched.
  void getGrayTable(unsigned char* table, unsigned long length);
  void getRGBTable(unsigned char* table, unsigned long length);

 private slots:
  void mouseCoordSlot(QPoint pos);
  void lineEditEnable(bool enable);
  void lineChangeSlot();
  void on_colorSetCmb_currentIndexChanged(int index);
  void on_comboBox_currentIndexChanged(int index);
  void on_inputEdt_textChanged(const QString& arg1);
  void on_outputEdt_textChanged(const QString& arg1);
  void on_pushButton_clicked();
  void on_buttonBox_accepted();
  void on_buttonBox_rejected();

 private:
  Ui::setPicClrTool* ui;
  int m_grayMode;
  QList<QPoint> m_presetGreen, m_presetRed, m_presetBlue, m_presetRgb;
};

#endif
