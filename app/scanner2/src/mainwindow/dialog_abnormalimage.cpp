// The abnormal-page dialog: the page in an image view, "Reserve" keeps it, "Discard" ends the scan.
#include "mainwindow/dialog_abnormalimage.h"

#include "ZtImgView.h"
#include "ZtSane.h"
#include "ui_dialog_abnormalimage.h"

Dialog_AbnormalImage::Dialog_AbnormalImage(ZtImage image, QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_AbnormalImage), m_result(ZTSANE_IMAGE_DISCARD) {
  ui->setupUi(this);
  // This replaces all window flags, and changing them hides a visible widget, so it is done before
  // the dialog is shown.
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
  m_imgView = new ZtImgView(this);
  m_imgView->addImage(image);
  ui->stackedWidget->addWidget(m_imgView);
  ui->stackedWidget->setCurrentWidget(m_imgView);
  setSheet(0);
}

// Rebuilds the whole message, so it can be called again: 3 gives "at sheet 3", 0 leaves the number
// out.
void Dialog_AbnormalImage::setSheet(unsigned sheet) {
  const QString what = sheet > 0 ? tr("The scanner detected a double feed at sheet %1.").arg(sheet)
                                 : tr("The scanner detected a double feed.");
  ui->label_message->setText(what + "\n" +
                             tr("This is the front of the pair. Reserve keeps it and the scan goes on; Discard drops "
                                "it and stops the scan, and the sheets not yet scanned stay in the feeder."));
}

Dialog_AbnormalImage::~Dialog_AbnormalImage() { delete ui; }

void Dialog_AbnormalImage::on_pushButton_reserve_clicked() {
  // The answer is stored before closing. Both buttons use close(), so exec() returns the same code
  // for either and only getResult() tells them apart.
  m_result = ZTSANE_IMAGE_RESERVE;
  close();
}

void Dialog_AbnormalImage::on_pushButton_discard_clicked() {
  m_result = ZTSANE_IMAGE_DISCARD;
  close();
}
