// Widget_StatusBar: status message, page position, image size, mouse position and zoom control of the window.
#ifndef WIDGET_STATUSBAR_H
#define WIDGET_STATUSBAR_H

#include <QWidget>

class QAction;
class QLabel;
class QEvent;

namespace Ui {
class Widget_StatusBar;
}

class Widget_StatusBar : public QWidget {
  Q_OBJECT
 public:
  // zoomIn and zoomOut are the window's actions; they stay the window's.
  Widget_StatusBar(QAction* zoomIn, QAction* zoomOut, QWidget* parent);
  ~Widget_StatusBar() override;

  // "%1/%2": index + 1 of the current page (-1 for none), number of pages.
  void setPageInfo(int count, int index);
  void setPixelInfo(int width, int height, int bitsPerPixel);
  void setMousePosInfo(int x, int y);
  // Ratio of shown to real size; shown as a percentage cut toward zero.
  void setScale(double scale);
  // Shown as plain text (a file name is never read as markup); red when `red`, else black.
  void setDeviceStatusInfo(const QString& text, bool red);

  // The labels, for the window's tests (the message whole, as set).
  QString deviceStatusText() const;
  QString pageText() const;
  QString sizeText() const;
  QString mousePosText() const;
  QString zoomText() const;
  QLabel* deviceStatusLabel() const;

 signals:
  void statusInfoDblClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the message in the label's width, cut with an ellipsis.
  void fitDeviceStatus();

  Ui::Widget_StatusBar* ui;
  QLabel* m_zoomLabel;
  QString m_deviceStatus;
};

#endif
