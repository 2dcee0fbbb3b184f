// The abnormal-page dialog: the page in an image view, "Reserve" keeps it, "Discard" ends the scan.
#include "mainwindow/dialog_abnormalimage.h"

#include "ZtImgView.h"
#include "ZtSane.h"
#include "ui_dialog_abnormalimage.h"

Dialog_AbnormalImage::Dialog_AbnormalImage(ZtImage image, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_AbnormalImage), m_result(ZTSANE_IMAGE_DISCARD) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
  m_imgView = new ZtImgView(this);
  m_imgView->addImage(image);
  ui->stackedWidget->addWidget(m_imgView);
  ui->stackedWidget->setCurrentWidget(m_imgView);
}

Dialog_AbnormalImage::~Dialog_AbnormalImage() { delete ui; }

void Dialog_AbnormalImage::on_pushButton_reserve_clicked() {
  m_result = ZTSANE_IMAGE_RESERVE;
  close();
}

void Dialog_AbnormalImage::on_pushButton_discard_clicked() {
  m_result = ZTSANE_IMAGE_DISCARD;
  close();
}
