// Export pages a second (A4 300 dpi colour JPEG pages exported to one JPEG a page, to a multi-page TIFF
// and to a PDF) through the export worker, and how long a stop takes; beside it, ImageMagick's convert
// writing the same pages as JPEG files and img2pdf putting them into one PDF as they are. The PDF's size
// is given beside the pages' own.
//
// Usage: pages_export_bench [pages (default 40)] [work folder (default: a temporary folder)]
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "ZtImgFmt.h"
#include "pages/dialog_exportimagefile.h"

namespace {

constexpr ZtUInt kWidth = 2480, kHeight = 3508;  // A4 at 300 dpi

// Draws one synthetic page and saves it to path; false when the image cannot be created or saved.
// The generator starts from a fixed seed, so repeated runs draw the same pixels.
bool WritePage(const std::string& path) {
  ZtImage image = nullptr;
  if (ZtBase_CreateImage(kWidth, kHeight, ZTBASE_IMGTYPE_RGB, ZTBASE_IMGORIGIN_TOP, &image) != 0) return false;
  ZtBase_SetImageDpi(image, 300, 300);
  ZtImageInfo info;
  ZtByte* data = nullptr;
  ZtBase_GetImageInfo(image, &info);
  ZtBase_GetImageData(image, &data);
  std::uint32_t s = 12345;
  for (ZtUInt y = 0; y < kHeight; ++y) {
    ZtByte* row = data + static_cast<std::size_t>(y) * info.widthStep;
    for (ZtUInt x = 0; x < kWidth; ++x) {
      s = s * 1664525u + 1013904223u;
      // The low bits of such a generator repeat quickly, so the grain comes from the top byte: 0
      // to 6 after the modulus, which gives paper of 243 to 249.
      int v = 246 + static_cast<int>((s >> 24) % 7) - 3;
      if (y > 300 && y < 2200 && (y % 60) < 28 && x > 250 && x < 2230 && ((x / 3 + y / 5) % 11 < 3)) v = 35;
      ZtByte* p = row + 3 * static_cast<std::size_t>(x);
      p[0] = p[1] = p[2] = static_cast<ZtByte>(v);
      // A colour block below the text: red runs from 41 to 213 across, green from 0 to 254 down,
      // and blue wraps every 256 steps of x + y. At y = 2800 green is 400 * 255 / 800 = 127.
      if (y >= 2400 && y < 3200 && x >= 400 && x < 2080) {
        p[0] = static_cast<ZtByte>(x * 255 / kWidth);
        p[1] = static_cast<ZtByte>((y - 2400) * 255 / 800);
        p[2] = static_cast<ZtByte>((x + y) % 256);
      }
    }
  }
  const ZtImgFmtSaveInfo save{80, 5, 80};
  const ZtResult r = ZtImgFmt_SaveImage(image, 0, &save, path.c_str());
  ZtBase_DestroyImage(image);
  return r == 0;
}

// Runs one export to its end, dismissing its closing message; answers the time in ms. With stopAfter
// > 0 the stop button is pressed once that many pages are done, and *stopMs is the time the press took.
qint64 RunExport(const QString& out, const QString& ext, bool multi, const QStringList& sources, int stopAfter = 0,
                 qint64* stopMs = nullptr) {
  // dialog.exec() blocks until the export closes, so the message box is answered by a timer firing
  // inside that event loop. Polling every 2 ms can add about that much to the measured time.
  QTimer answer;
  answer.setInterval(2);
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(QMessageBox::Ok)->click();
  });
  answer.start();
  QElapsedTimer clock;
  clock.start();
  Dialog_ExportImageFile dialog(out, "page", ext, multi, 80, 1, 1, 80, false, sources);
  QTimer stopper;
  if (stopAfter > 0) {
    // The bar and the button are found by object name, so a rename in the dialog must be repeated
    // here; findChild gives null for an unknown name.
    auto* bar = dialog.findChild<QProgressBar*>("progressBar");
    stopper.setInterval(1);
    QObject::connect(&stopper, &QTimer::timeout, [&] {
      if (bar->value() < stopAfter) return;
      // Stopped before the click, so that an event loop run by the click's handler cannot press
      // the button a second time.
      stopper.stop();
      QElapsedTimer press;
      press.start();
      dialog.findChild<QPushButton*>("pushButton")->click();
      *stopMs = press.elapsed();
    });
    stopper.start();
  }
  dialog.exec();
  return clock.elapsed();
}

}  // namespace

int main(int argc, char** argv) {
  // The platform plugin is chosen when QApplication is built, so the variable must be set before
  // that; a value already in the environment wins.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Text that is not a number reads as 0 and becomes 2, the number of finished pages the stop run
  // below waits for.
  const int pages = argc > 1 ? std::max(2, std::atoi(argv[1])) : 40;
  QTemporaryDir temp;
  const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
  const QString src = folder + "/src/";
  QDir().mkpath(src);
  const QString first = src + "s0000.jpg";
  if (!QFile::exists(first) && !WritePage(first.toStdString())) return 1;
  QStringList sources;
  for (int i = 0; i < pages; ++i) {
    const QString name = src + QString::asprintf("s%04d.jpg", i);
    // The other sources are hard links to the first page, so one page is drawn and stored however
    // many are exported, and pageBytes is its size times the count.
    if (i > 0 && !QFile::exists(name)) ::link(first.toLocal8Bit().constData(), name.toLocal8Bit().constData());
    sources << name;
  }
  const qint64 pageBytes = QFileInfo(first).size() * pages;
  std::printf("pages: %d A4 300 dpi colour JPEG, %ld cores online\n", pages, sysconf(_SC_NPROCESSORS_ONLN));
  struct Way {
    const char* what;
    const char* ext;
    bool multi;
  } const ways[] = {{"one JPEG a page", ".jpg", false}, {"multi-page TIFF (LZW)", ".tif", true}, {"PDF", ".pdf", true}};
  for (const Way& w : ways) {
    const QString out = folder + "/out-" + QString(w.ext).mid(1) + "/";
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    // The clock in RunExport also covers building the dialog and dismissing its message. 40 pages
    // in 2000 ms print as 20.0 pages/s.
    const qint64 ms = RunExport(out, w.ext, w.multi, sources);
    std::printf("export worker, %-24s %6.1f pages/s (%lld ms)\n", w.what, pages * 1000.0 / std::max<qint64>(1, ms),
                static_cast<long long>(ms));
    if (w.multi) {
      const qint64 bytes = QFileInfo(out + "page" + w.ext).size();
      std::printf("  file %.1f MB, %.3f x the pages' %.1f MB\n", bytes / 1e6, bytes / double(pageBytes),
                  pageBytes / 1e6);
    }
  }
  {
    const QString peerPdf = folder + "/out-img2pdf.pdf";
    QFile::remove(peerPdf);
    QElapsedTimer peerClock;
    peerClock.start();
    const int rc = QProcess::execute("img2pdf", QStringList(sources) << "-o" << peerPdf);
    const qint64 peerMs = peerClock.elapsed();
    // QProcess::execute gives -2 when the program cannot be started, so a machine without img2pdf
    // gets the second message.
    if (rc == 0)
      std::printf("peer, img2pdf %d JPEG pages -> one PDF: %.1f pages/s (%lld ms), file %.1f MB\n", pages,
                  pages * 1000.0 / std::max<qint64>(1, peerMs), static_cast<long long>(peerMs),
                  QFileInfo(peerPdf).size() / 1e6);
    else
      std::printf("peer, img2pdf: not run (exit %d)\n", rc);
  }
  const QString out = folder + "/out-stop/";
  QDir(out).removeRecursively();
  QDir().mkpath(out);
  // Stays -1 if the export ends before the button is pressed.
  qint64 stopMs = -1;
  RunExport(out, ".jpg", false, sources, 2, &stopMs);
  // The folder was emptied first, so these files are this run's alone; there can be more than 2,
  // as the export goes on between two polls of the bar.
  const int written = QDir(out).entryList(QDir::Files).size();
  std::printf("stop pressed after 2 pages: took %lld ms, %d page files written\n", static_cast<long long>(stopMs),
              written);

  const int peerPages = std::min(pages, 10);
  const QString peerOut = folder + "/out-convert/";
  QDir().mkpath(peerOut);
  QElapsedTimer clock;
  clock.start();
  // Each page starts its own convert process and waits for it, so process start-up is part of this
  // rate.
  for (int i = 0; i < peerPages; ++i)
    QProcess::execute("convert", {sources[i], "-quality", "80", peerOut + QString::asprintf("page%03d.jpg", i + 1)});
  const qint64 peerMs = clock.elapsed();
  std::printf("peer, ImageMagick convert JPEG -> JPEG: %.1f pages/s (%d pages)\n",
              peerPages * 1000.0 / std::max<qint64>(1, peerMs), peerPages);
  return 0;
}
