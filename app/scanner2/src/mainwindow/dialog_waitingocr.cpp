// The OCR waiting dialog: a looping animation above a centred text; accepted when the worker ends.
#include "mainwindow/dialog_waitingocr.h"

#include <QMovie>

#include "ui_dialog_waitingocr.h"

Dialog_WaitingOcr::Dialog_WaitingOcr(QWidget* parent) : QDialog(parent), ui(new Ui::Dialog_WaitingOcr) {
  ui->setupUi(this);
  setWindowFlags(Qt::WindowFlags(0x1B));  // a tool window with the system menu bit
  setWindowTitle(tr("Processing ocr..."));
  ui->label_text->setText(tr("Ocr in progress, please wait..."));
  auto* movie = new QMovie(":images/image_rsc/logo/waiting.gif", QByteArray(), this);
  movie->setCacheMode(QMovie::CacheAll);
  movie->setScaledSize(ui->label_gif->size());
  ui->label_gif->setMovie(movie);
  movie->start();
  ui->label_gif->show();
  connect(this, &Dialog_WaitingOcr::ocrFinish, this, &Dialog_WaitingOcr::on_ocrFinish);
}

Dialog_WaitingOcr::~Dialog_WaitingOcr() { delete ui; }

void Dialog_WaitingOcr::on_ocrFinish() { accept(); }
