// Dialog_upgrade: asks the version library for the installed version and compares it with the newest.
#include "admin/dialog_upgrade.h"

#include <QLayout>

#include "frame/version_dll.h"
#include "ui_dialog_upgrade.h"

namespace {
// Compares the installed version with the first list entry in the constructor, then either offers
// the upgrade or says the version is current. A click on the upgrade button notes the version
// number and accepts the dialog. The library pointer must not be null, and the list must outlive
// the dialog's use, as the click reads it again.
QString text(const char* utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }
}  // namespace

Dialog_upgrade::Dialog_upgrade(VersionDll* versionDll, ZtVersionInfo* list, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_upgrade), m_versionDll(versionDll), m_list(list) {
  ui->setupUi(this);
  setWindowTitle(tr("upgrade online"));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  // The window follows its content, so it grows with a long description and cannot be resized by
  // hand.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  char installed[64] = {0};
  m_versionDll->GetCurrVersion("Scanner", "Neutral", installed, sizeof installed);
  // Ends the text whatever the library wrote into the buffer.
  installed[sizeof installed - 1] = '\0';
  const char* newest = m_list[0].version ? m_list[0].version : "";
  // Starts at 0, so a comparison that leaves it untouched offers no upgrade; only a negative
  // result does.
  int result = 0;
  m_versionDll->CompareVersion(installed, newest, &result);
  if (result < 0) {
    ui->pbtn_upgrade->show();
    QString label = tr("Discover the new version : ") + text(newest) + tr(" ,the current version is : ") +
                    QString::fromUtf8(installed);
    const QString description = text(m_list[0].description);
    if (!description.isEmpty()) label += "\n" + QString("\n") + tr("upgrade contents: \n") + description + "\n";
    ui->label_detectResult->setText(label);
  } else {
    ui->pbtn_upgrade->hide();
    ui->label_detectResult->setText(tr("The current version is the latest!  The current version number is : ") +
                                    QString::fromUtf8(installed));
  }
}

Dialog_upgrade::~Dialog_upgrade() { delete ui; }

void Dialog_upgrade::on_pbtn_upgrade_clicked() {
  m_versionNum = text(m_list[0].version);
  accept();
}
