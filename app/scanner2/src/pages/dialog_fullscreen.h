// Dialog_FullScreen: the listed files one page at a time on a black frameless full-screen window, with
// file and page navigation whose buttons fade while the mouse rests.
#ifndef DIALOG_FULLSCREEN_H
#define DIALOG_FULLSCREEN_H

#include <QDialog>
#include <QStringList>
#include <QTimer>

class MainWindow;
class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace Ui {
class Dialog_FullScreen;
}

// Created without a parent by the main window, which keeps the pointer and destroys the dialog (deferred)
// from MainWindow::exitFullScreen; the dialog never deletes itself. Either the list is not empty, currIndex
// is an index into it and multiIndex is not -1, or both indexes are -1. Pages are read on the GUI thread;
// the view keeps its own copy of the shown page.
class Dialog_FullScreen : public QDialog {
  Q_OBJECT

 public:
  Dialog_FullScreen(MainWindow* mainWindow, const QStringList& fileList, int currIndex, int multiIndex);
  ~Dialog_FullScreen() override;

  // Shown state, for the main window and the tests.
  int currentIndex() const { return m_currIndex; }
  int currentPage() const { return m_multiIndex; }
  int pageCount() const { return m_pageCount; }
  const QString& currentFile() const { return m_currFilePath; }
  Ui::Dialog_FullScreen* form() const { return ui; }

  // The fade: the buttons stand at this opacity after every page shown and every mouse move, wait this
  // long, then fade to nothing over the fade time.
  static constexpr double kShownOpacity = 0.7;
  static constexpr int kFadeDelayMs = 1000;
  static constexpr int kFadeMs = 4000;

 public slots:
  // Closing the window any other way than Esc or the exit button (the window manager, a reject) leaves
  // full screen too, so the main window never stays hidden.
  void reject() override;

 private slots:
  void on_btn_exit_clicked();
  void on_btn_prePage_clicked();
  void on_btn_nextPage_clicked();
  void on_btn_pre_clicked();
  void on_btn_next_clicked();
  void on_hide();
  void on_escape();
  void on_mousePos(int x, int y);

 private:
  int getMultiPageCount();
  void setBtnOpacity(double opacity);
  void setBtnEnable();
  void showImage();
  // Makes item `index` current at its first page.
  void openFile(int index);

  Ui::Dialog_FullScreen* ui;
  MainWindow* m_mainWindow;
  QStringList m_fileList;
  QString m_currFilePath;
  int m_currIndex;
  int m_pageCount = 0;
  int m_multiIndex;
  QTimer m_fadeTimer;
  // Owned by the dialog until setBtnOpacity installs them; their widgets own them from then on.
  QGraphicsOpacityEffect* m_panelEffect;
  QGraphicsOpacityEffect* m_exitEffect;
  QPropertyAnimation* m_panelAnim;
  QPropertyAnimation* m_exitAnim;
  bool m_exiting = false;
};

#endif
