// Dialog_abnormal_img_select: the abnormal page in an image view with the "Reserve" and "Discard" buttons.
#include "dialog_abnormal_img_select.h"

#include <QDebug>

#include "ZtImgView.h"
#include "ui_dialog_abnormal_img_select.h"
#include "twainui_log.h"

Dialog_abnormal_img_select::Dialog_abnormal_img_select(ZtImage__* image, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_abnormal_img_select), m_userSelect(0), m_view(nullptr) {
  ui->setupUi(this);  // texts, and the slots connected by object name
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  m_view = new ZtImgView(this);
  // Without a page, or with one the view cannot show, the user can still answer.
  const ZtResult shown = m_view->addImage(image);
  if (shown != ZTBASE_ERR_OK) qCWarning(lcWexaTwainUi, "Dialog_abnormal_img_select: the page cannot be shown (result %u)", shown);
  ui->stackedWidget->addWidget(m_view);
  ui->stackedWidget->setCurrentWidget(m_view);
}

Dialog_abnormal_img_select::~Dialog_abnormal_img_select() { delete ui; }

int Dialog_abnormal_img_select::getUserSelect() { return m_userSelect; }

void Dialog_abnormal_img_select::on_pushButton_reserve_clicked() {
  m_userSelect = 1;
  accept();
}

void Dialog_abnormal_img_select::on_pushButton_discard_clicked() { reject(); }
