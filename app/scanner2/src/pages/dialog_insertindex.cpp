// Dialog_InsertIndex: the insert position of scanned pages, stored on OK only.
#include "pages/dialog_insertindex.h"

#include <QButtonGroup>
#include <QPushButton>

#include "frame/app_cfg.h"
#include "pages/page_dialog_buttons.h"
#include "ui_dialog_insertindex.h"

// Lets the user pick one of four insert positions and keeps the choice in the configuration. The
// stored number selects the button at opening, a click changes only m_insertType, and OK writes it
// back, so a cancelled dialog leaves the configuration as it was.
Dialog_InsertIndex::Dialog_InsertIndex(QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_InsertIndex), m_group(new QButtonGroup) {
  ui->setupUi(this);
  connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  m_group->addButton(ui->rbtn_first, 0);
  m_group->addButton(ui->rbtn_beforeCurr, 1);
  m_group->addButton(ui->rbtn_afterCurr, 2);
  m_group->addButton(ui->rbtn_last, 3);
  setOkCancelTexts(ui->buttonBox, tr("ok"), tr("cancel"));
  connect(m_group, &QButtonGroup::idClicked, this, &Dialog_InsertIndex::onRbtnClicked);
  m_insertType = getCfgValue("insertScan", "insertType", 3);
  // A stored number outside 0 to 2, say 7, marks the last button. m_insertType itself stays 7
  // until a click, since setChecked does not emit idClicked.
  QAbstractButton* checked = m_group->button(m_insertType >= 0 && m_insertType <= 2 ? m_insertType : 3);
  checked->setChecked(true);
}

Dialog_InsertIndex::~Dialog_InsertIndex() {
  // The group has no parent, so it is deleted by hand.
  delete m_group;
  delete ui;
}

void Dialog_InsertIndex::onRbtnClicked(int id) { m_insertType = id; }

void Dialog_InsertIndex::on_buttonBox_accepted() { saveCfgValue("insertScan", "insertType", m_insertType); }
