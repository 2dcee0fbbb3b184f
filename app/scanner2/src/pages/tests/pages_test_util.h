// Helpers of the page dialog tests: page files, outside readers and a message-box answerer.
#ifndef PAGES_TEST_UTIL_H
#define PAGES_TEST_UTIL_H

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <cstring>
#include <string>

#include "ZtImgFmt.h"
#include "frame/message_paths.h"
#include "app_test_sandbox.h"

namespace pages_test {

inline QString Folder(const char* name) { return QString::fromStdString(app_test::freshFolder(name)); }

// An owning page w x h of the type, filled by a pattern that tells the corners apart; the caller frees it.
inline ZtImage MakePage(ZtUInt w, ZtUInt h, ZtUInt type, ZtUInt xDpi = 300, ZtUInt yDpi = 300) {
  ZtImage image = nullptr;
  ZtBase_CreateImage(w, h, type, ZTBASE_IMGORIGIN_TOP, &image);
  ZtImageInfo info;
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(image, &info);
  ZtBase_GetImageData(image, &data);
  const ZtUInt bytes = type == ZTBASE_IMGTYPE_BINARY ? 0 : type == ZTBASE_IMGTYPE_GRAY ? 1 : type <= 4 ? 3 : 4;
  for (ZtUInt y = 0; y < h; ++y) {
    ZtByte* row = data + static_cast<size_t>(y) * info.widthStep;
    if (bytes == 0) {
      for (ZtUInt b = 0; b < info.widthStep; ++b) row[b] = static_cast<ZtByte>(((y / 4) % 2) ? 0xF0 : 0x3C);
      continue;
    }
    for (ZtUInt x = 0; x < w; ++x)
      for (ZtUInt c = 0; c < bytes; ++c)
        row[x * bytes + c] = static_cast<ZtByte>((x * 7 + y * 3 + c * 50) % 256);
  }
  ZtBase_SetImageDpi(image, xDpi, yDpi);
  return image;
}

// Writes one page to a file (format by extension); answers the path.
inline QString WritePage(const QString& folder, const QString& name, ZtUInt w, ZtUInt h,
                         ZtUInt type = ZTBASE_IMGTYPE_RGB, ZtUInt xDpi = 300, ZtUInt yDpi = 300) {
  const QString path = QDir(folder).filePath(name);
  ZtImage page = MakePage(w, h, type, xDpi, yDpi);
  ZtImgFmt_SaveImage(page, 0, nullptr, path.toUtf8().constData());
  ZtBase_DestroyImage(page);
  return path;
}

// A multi-page file (.tif or .pdf) of n colour pages.
inline QString WriteMultiPage(const QString& folder, const QString& name, int n, ZtUInt w = 60, ZtUInt h = 40) {
  const QString path = QDir(folder).filePath(name);
  ZtImgFmtWriter__* writer = nullptr;
  ZtImgFmt_OpenImageWriter(path.toUtf8().constData(), 0, &writer);
  for (int i = 0; i < n; ++i) {
    ZtImage page = MakePage(w, h, ZTBASE_IMGTYPE_RGB);
    ZtImgFmt_SaveImageToWriter(writer, page, nullptr);
    ZtBase_DestroyImage(page);
  }
  ZtImgFmt_CloseImageWriter(writer);
  return path;
}

// Output and exit code of an outside program.
struct Run {
  int exit;
  QString out;
};
inline Run RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  p.waitForFinished(60000);
  return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

inline QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers every modal message box with the button and keeps the texts.
class BoxAnswerer : public QObject {
 public:
  explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok) : m_answer(answer) {
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      m_texts << box->text();
      m_details << box->informativeText();
      m_pathsWhole << pathsStayWhole(*box);
      m_icons << box->icon();
      QAbstractButton* button = box->button(m_answer);
      if (!button) button = box->button(QMessageBox::Ok);
      if (button) button->click();
    });
    m_timer.start();
  }
  QStringList m_texts;
  QStringList m_details;  // the informative texts
  QList<bool> m_pathsWhole;  // whether each box kept the paths it names on one line
  QList<QMessageBox::Icon> m_icons;

 private:
  QMessageBox::StandardButton m_answer;
  QTimer m_timer;
};

}  // namespace pages_test

#endif
