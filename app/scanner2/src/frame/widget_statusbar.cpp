// The status bar widget: five setters, each formatting one label, and the double click on the message.
#include "frame/widget_statusbar.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QToolBar>

#include "ui_widget_statusbar.h"
#include "wexascan_log.h"

Widget_StatusBar::Widget_StatusBar(QAction* zoomIn, QAction* zoomOut, QWidget* parent)
    : QWidget(parent), ui(new Ui::Widget_StatusBar) {
  ui->setupUi(this);
  // Messages carry file names, which must never be read as rich text.
  ui->lbl_devSts->setTextFormat(Qt::PlainText);
  ui->lbl_devSts->installEventFilter(this);
  // A long message (a full path, a disk-full notice) takes the room left of the page position, ends in an
  // ellipsis where it does not fit, and is shown whole as the tool tip: it never widens the window, and
  // a cut is never taken for the whole message.
  ui->lbl_devSts->setMinimumWidth(1);
  ui->lbl_devSts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  ui->horizontalLayout->setStretchFactor(ui->lbl_devSts, 1);
  QToolBar* bar = new QToolBar(this);
  bar->setFixedHeight(20);
  m_zoomLabel = new QLabel("0%", bar);
  m_zoomLabel->setFixedWidth(40);
  m_zoomLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  bar->addAction(zoomIn);
  bar->addWidget(m_zoomLabel);
  bar->addAction(zoomOut);
  ui->horizontalLayout->addWidget(bar, 0, Qt::AlignRight);
  ui->lbl_page->setText(tr("page"));
  ui->lbl_size->setText(tr("size"));
  ui->lbl_mousePos->setText(tr("mousePos"));
  m_zoomLabel->setText(tr("zoom"));
}

Widget_StatusBar::~Widget_StatusBar() {
  qCDebug(lcWexaScan) << "~Widget_StatusBar";
  delete ui;
}

void Widget_StatusBar::setPageInfo(int count, int index) {
  ui->lbl_page->setText(QString("%1/%2").arg(index + 1).arg(count));
}

void Widget_StatusBar::setPixelInfo(int width, int height, int bitsPerPixel) {
  ui->lbl_size->setText(QString("%1*%2*%3").arg(width).arg(height).arg(bitsPerPixel));
}

void Widget_StatusBar::setMousePosInfo(int x, int y) { ui->lbl_mousePos->setText(QString("X:%1, Y:%2").arg(x).arg(y)); }

void Widget_StatusBar::setScale(double scale) {
  m_zoomLabel->setText(QString("%1%").arg(static_cast<long long>(scale * 100)));
}

void Widget_StatusBar::setDeviceStatusInfo(const QString& text, bool red) {
  m_deviceStatus = text;
  fitDeviceStatus();
  ui->lbl_devSts->setToolTip(text);
  QPalette palette;
  palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(red ? Qt::red : Qt::black));
  ui->lbl_devSts->setPalette(palette);
}

void Widget_StatusBar::fitDeviceStatus() {
  QLabel* label = ui->lbl_devSts;
  const int room = label->contentsRect().width();
  // Before the first layout the label has no width of its own: the whole text, cut by the next resize.
  label->setText(room > 1 ? label->fontMetrics().elidedText(m_deviceStatus, Qt::ElideRight, room) : m_deviceStatus);
}

QString Widget_StatusBar::deviceStatusText() const { return m_deviceStatus; }
QString Widget_StatusBar::pageText() const { return ui->lbl_page->text(); }
QString Widget_StatusBar::sizeText() const { return ui->lbl_size->text(); }
QString Widget_StatusBar::mousePosText() const { return ui->lbl_mousePos->text(); }
QString Widget_StatusBar::zoomText() const { return m_zoomLabel->text(); }
QLabel* Widget_StatusBar::deviceStatusLabel() const { return ui->lbl_devSts; }

bool Widget_StatusBar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->lbl_devSts && event->type() == QEvent::Resize) fitDeviceStatus();
  if (watched == ui->lbl_devSts && event->type() == QEvent::MouseButtonDblClick) {
    emit statusInfoDblClick();
    return true;
  }
  return false;
}
