// Dialog_upgrade: the installed version beside the newest one the version service lists.
#ifndef DIALOG_UPGRADE_H
#define DIALOG_UPGRADE_H

#include <QDialog>
#include <QString>

#include "ZtVersion.h"

class VersionDll;

namespace Ui {
class Dialog_upgrade;
}

// `list` (not owned) holds at least one entry; only the first is read. exec() is accepted only through
// the upgrade button, which is shown only when the first entry is newer than the installed version.
class Dialog_upgrade : public QDialog {
  Q_OBJECT

 public:
  Dialog_upgrade(VersionDll* versionDll, ZtVersionInfo* list, QWidget* parent = nullptr);
  ~Dialog_upgrade() override;

  QString getVersionNum() const { return m_versionNum; }

 private slots:
  void on_pbtn_upgrade_clicked();

 private:
  Ui::Dialog_upgrade* ui;
  VersionDll* m_versionDll;
  ZtVersionInfo* m_list;
  QString m_versionNum;
};

#endif
