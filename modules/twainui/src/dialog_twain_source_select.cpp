// The TWAIN source selection dialog: entries "name major.minor", preselection by name, the choice.
#include "dialog_twain_source_select.h"

#include <stdio.h>
#include <string.h>

#include <QKeyEvent>
#include <QListWidgetItem>

#include "ui_dialog_twain_source_select.h"

namespace {

const size_t kEntryBuffer = 256;

// A TW_STR32 field as text, never reading past the field (a full field need not be terminated).
std::string fieldText(const TW_STR32 field) { return std::string(field, TW_Str32Length(field)); }

}  // namespace

Dialog_Twain_Source_Select::Dialog_Twain_Source_Select(const std::vector<TW_IDENTITY>& sources,
                                                       const std::string& current, QWidget* parent)
    : QDialog(parent), ui(new Ui_Dialog_Twain_Source_Select), m_sources(sources) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  QListWidgetItem* preselected = nullptr;
  for (const TW_IDENTITY& source : m_sources) {
    const std::string product = fieldText(source.ProductName);
    char entry[kEntryBuffer];
    snprintf(entry, sizeof entry, "%s %u.%u", product.c_str(), static_cast<unsigned>(source.Version.MajorNum),
             static_cast<unsigned>(source.Version.MinorNum));
    auto* item = new QListWidgetItem(QString::fromUtf8(entry), ui->listWidget);
    if (product == current) preselected = item;  // with equal names the last one stays
  }
  if (preselected)
    ui->listWidget->setCurrentItem(preselected);
  else if (ui->listWidget->count() > 0)
    ui->listWidget->setCurrentRow(0);
}

Dialog_Twain_Source_Select::~Dialog_Twain_Source_Select() { delete ui; }

void Dialog_Twain_Source_Select::GetIdentify(TW_IDENTITY* out) const {
  if (out) *out = m_chosen;
}

void Dialog_Twain_Source_Select::keyPressEvent(QKeyEvent* event) {
  // Neither Escape nor Return closes the dialog; Escape goes on to the parent.
  if (event->key() == Qt::Key_Escape)
    event->ignore();
  else
    event->accept();
}

void Dialog_Twain_Source_Select::on_pushButton_OK_clicked() {
  const int row = ui->listWidget->currentRow();
  if (row < 0 || row >= static_cast<int>(m_sources.size())) return;
  m_chosen = m_sources[row];
  accept();
}

void Dialog_Twain_Source_Select::on_pushButton_Cancel_clicked() { reject(); }

void Dialog_Twain_Source_Select::on_listWidget_itemDoubleClicked(QListWidgetItem*) { on_pushButton_OK_clicked(); }
