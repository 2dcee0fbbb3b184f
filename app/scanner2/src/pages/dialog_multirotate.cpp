// Dialog_MultiRotate: the rotation and the pages of a batch rotation.
#include "pages/dialog_multirotate.h"

#include <QButtonGroup>
#include <vector>

#include "pages/page_dialog_buttons.h"
#include "ui_dialog_multirotate.h"

// Turns two sets of radio buttons into a rotation id and a page id, and a page id into list
// indexes. The ids given to the buttons here are the contract: the click slots copy them into the
// public fields, and pagesOf switches on the page id. Both fields stay 0 until a click, as no
// button is checked here.
Dialog_MultiRotate::Dialog_MultiRotate(QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_MultiRotate), m_rotationGroup(new QButtonGroup), m_pageGroup(new QButtonGroup) {
  ui->setupUi(this);
  connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  m_rotationGroup->addButton(ui->rbtn_clockwise, 0);
  m_rotationGroup->addButton(ui->rbtn_180degree, 1);
  m_rotationGroup->addButton(ui->rbtn_anticlockwise, 2);
  m_pageGroup->addButton(ui->rbtn_currPage, 0);
  m_pageGroup->addButton(ui->rbtn_selectedPage, 1);
  m_pageGroup->addButton(ui->rbtn_evenPage, 2);
  m_pageGroup->addButton(ui->rbtn_oddPage, 3);
  m_pageGroup->addButton(ui->rbtn_allPage, 4);
  setOkCancelTexts(ui->buttonBox, tr("ok"), tr("cancel"));
  connect(m_rotationGroup, &QButtonGroup::idClicked, this,
          &Dialog_MultiRotate::onRotationRbtnClicked);
  connect(m_pageGroup, &QButtonGroup::idClicked, this, &Dialog_MultiRotate::onPageRbtnClicked);
}

Dialog_MultiRotate::~Dialog_MultiRotate() {
  // Both groups were made without a parent, so nothing else would delete them.
  delete m_pageGroup;
  delete m_rotationGroup;
  delete ui;
}

void Dialog_MultiRotate::onRotationRbtnClicked(int id) { m_rotationId = id; }

void Dialog_MultiRotate::onPageRbtnClicked(int id) { m_pageId = id; }

// Works on its arguments alone, so it can be called without a dialog. A count of 0 or an unknown
// id gives an empty list.
std::vector<int> Dialog_MultiRotate::pagesOf(int pageId, int count, int current, const std::vector<int>& selected) {
  std::vector<int> pages;
  switch (pageId) {
    case 0:
      // The range test also drops the -1 that stands for no current page.
      if (current >= 0 && current < count) pages.push_back(current);
      break;
    case 1:
      // The order of the selection is kept and indexes outside the list are dropped: with 4 pages,
      // 3, 1, 7 becomes 3, 1.
      for (int i : selected)
        if (i >= 0 && i < count) pages.push_back(i);
      break;
    default:
      // Page numbers count from 1: "odd pages" are the indexes 0, 2, 4...
      for (int i = 0; i < count; ++i)
        if (pageId == 4 || (pageId == 2 && i % 2 == 0) || (pageId == 3 && i % 2 == 1)) pages.push_back(i);
  }
  return pages;
}
