// Dialog_MoveTo and Dialog_OpenImageIndex: page-number choices of the page operations.
#include "pages/dialog_pageindex.h"

#include "pages/page_dialog_buttons.h"
#include "ui_dialog_moveto.h"
#include "ui_dialog_openimageindex.h"

// Two dialogs ask for a page number that the user counts from 1 and the program from 0. Each
// constructor adds 1 to the index and each getter takes 1 away: index 2 of 5 pages shows as 3 and
// comes back as 2.
Dialog_MoveTo::Dialog_MoveTo(int count, int index, QWidget* parent) : QDialog(parent), ui(new Ui::Dialog_MoveTo) {
  ui->setupUi(this);
  connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  // Maximum first, then minimum: an empty list still gives the range 1 to 1.
  ui->spinBox->setMaximum(count);
  ui->spinBox->setMinimum(1);
  // Set after the limits, because a spin box clamps its value to the range in force at that
  // moment.
  ui->spinBox->setValue(index + 1);
}

Dialog_MoveTo::~Dialog_MoveTo() { delete ui; }

int Dialog_MoveTo::getMoveToIndex() const { return ui->spinBox->value() - 1; }

Dialog_OpenImageIndex::Dialog_OpenImageIndex(int count, int index, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_OpenImageIndex) {
  ui->setupUi(this);
  connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  setOkCancelTexts(ui->buttonBox, tr("ok"), tr("cancel"));
  ui->spinBox->setMinimum(1);
  // Needs a count of at least 1: a maximum of 0 would pull the minimum down to 0, and getIndex
  // would answer -1.
  ui->spinBox->setMaximum(count);
  ui->spinBox->setValue(index + 1);
}

Dialog_OpenImageIndex::~Dialog_OpenImageIndex() { delete ui; }

int Dialog_OpenImageIndex::getIndex() const { return ui->spinBox->value() - 1; }

void Dialog_OpenImageIndex::on_spinBox_valueChanged(int) {}
