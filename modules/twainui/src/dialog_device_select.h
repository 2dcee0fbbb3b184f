// The device selection dialog: candidate devices by SANE name, same models told apart by serial number.
#ifndef DIALOG_DEVICE_SELECT_H
#define DIALOG_DEVICE_SELECT_H

#include <vector>

#include <QDialog>

#include "twainui.h"

class QListWidgetItem;
class Ui_Dialog_device_select;

class Dialog_device_select : public QDialog {
  Q_OBJECT

 public:
  Dialog_device_select(const std::vector<_dev_que_ui>& devices, QWidget* parent);
  ~Dialog_device_select() override;

  // Id of the chosen candidate; -1 until one is chosen, after Cancel, or when no entry matches.
  int getDevId() const { return m_devId; }
  // Appends "(serial)" to the entries whose model another entry shares.
  void processSameDeviceType();

 private slots:
  void on_pbtn_ok_clicked();
  void on_pbtn_cancel_clicked();
  void on_listWidget_itemDoubleClicked(QListWidgetItem* item);

 private:
  Ui_Dialog_device_select* ui;
  std::vector<_dev_que_ui> m_devices;
  int m_devId = -1;
};

#endif
