// The device selection dialog: listing, labelling of same-model entries, and the choice.
#include "dialog_device_select.h"

#include <QListWidgetItem>

#include "ui_dialog_device_select.h"

namespace {

// Lists the candidate devices by name and turns the chosen row back into a device id. The
// constructor fills the list in the order of m_devices, and processSameDeviceType() relies on that
// order to add serials to rows of the same model. OK takes the serial off again to find the
// candidate by name.
const Qt::WindowFlags kDeviceSelectFlags(0x4001b);
const QString kModelSeparator = QStringLiteral(" - ");

// Model part of an entry: cut at the last " - ", and once more when the rest still holds one.
QString modelOf(QString text) {
  // "M - 01 - 02" and "M - 01" both give "M"; a text without the separator comes back whole.
  for (int cut = 0; cut < 2; ++cut) {
    const int at = text.lastIndexOf(kModelSeparator);
    if (at < 0) break;
    text.truncate(at);
  }
  return text;
}

}  // namespace

Dialog_device_select::Dialog_device_select(const std::vector<_dev_que_ui>& devices, QWidget* parent)
    : QDialog(parent), ui(new Ui_Dialog_device_select), m_devices(devices) {
  ui->setupUi(this);
  setWindowFlags(kDeviceSelectFlags);
  for (const _dev_que_ui& device : m_devices) ui->listWidget->addItem(QString::fromUtf8(device.name.c_str()));
  if (ui->listWidget->count() > 0) ui->listWidget->setCurrentRow(0);
  if (ui->listWidget->count() > 1) processSameDeviceType();
}

Dialog_device_select::~Dialog_device_select() { delete ui; }

void Dialog_device_select::processSameDeviceType() {
  const int count = ui->listWidget->count();
  // Entry k is candidate k; a serial goes on only while the entry still shows the plain name.
  auto suffixOf = [this](int k) {
    const QString plain = QString::fromUtf8(m_devices[k].name.c_str());
    return ui->listWidget->item(k)->text() == plain ? QString::fromUtf8(m_devices[k].serial.c_str()) : QString();
  };
  auto label = [this](int k, const QString& suffix) {
    QListWidgetItem* item = ui->listWidget->item(k);
    // Each pair is visited in both orders, and this test keeps the second visit from adding the
    // serial again. An empty serial counts as contained in any text, so such an entry gets no
    // brackets.
    if (!item->text().contains(QString::fromUtf8(m_devices[k].serial.c_str())))
      item->setText(item->text() + "(" + suffix + ")");
  };
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      if (i == j) continue;
      if (modelOf(ui->listWidget->item(i)->text()) != modelOf(ui->listWidget->item(j)->text())) continue;
      const QString suffixI = suffixOf(i);
      const QString suffixJ = suffixOf(j);
      label(i, suffixI);
      label(j, suffixJ);
    }
  }
}

void Dialog_device_select::on_pbtn_ok_clicked() {
  m_devId = -1;
  QListWidgetItem* current = ui->listWidget->currentItem();
  if (ui->listWidget->count() > 0 && current) {
    QString text = current->text();
    for (const _dev_que_ui& device : m_devices) {
      const QString serial = QString::fromUtf8(device.serial.c_str());
      // The label comes off only at a candidate whose serial is in the text. With two devices
      // named X, "X(S2)" passes the one with serial S1 unmatched, then becomes "X" at S2 and
      // matches there.
      if (!serial.isEmpty() && text.contains(serial) && text.contains('(')) text.truncate(text.lastIndexOf('('));
      if (text.toUtf8() == QByteArray(device.name.c_str())) {
        m_devId = device.id;
        break;
      }
    }
  }
  // The dialog ends as accepted even when nothing matched, so the caller has to check getDevId()
  // for -1 as well.
  accept();
}

void Dialog_device_select::on_pbtn_cancel_clicked() {
  m_devId = -1;
  reject();
}

void Dialog_device_select::on_listWidget_itemDoubleClicked(QListWidgetItem*) { on_pbtn_ok_clicked(); }
