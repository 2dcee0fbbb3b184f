// Dialog_ExportImageFile: the export worker's four ways of writing (one file a page, one multi-page
// file, an animated GIF, a recognised document), its progress, stop and result message.
#include "pages/dialog_exportimagefile.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <algorithm>

#include "ZtImgProc.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "mainwindow/mainwindow.h"
#include "pages/file_replace.h"
#include "pages/page_dialog_buttons.h"
#include "ui_dialog_exportimagefile.h"

namespace {

// Pages of a file, 0 when it does not open.
ZtUInt PageCount(const std::string& name) {
  ZtImgFmtReader__* reader = nullptr;
  if (ZtImgFmt_OpenImageReader(name.c_str(), 0, &reader) != ZTBASE_ERR_OK || !reader) return 0;
  ZtUInt count = 0;
  ZtImgFmt_GetImagePageCount(reader, &count);
  ZtImgFmt_CloseImageReader(reader);
  return count;
}

// An open reader for one source file, closed when it goes out of scope.
class Reader {
 public:
  // The open's code is kept, so callers test result() before they use get().
  explicit Reader(const std::string& name) { m_result = ZtImgFmt_OpenImageReader(name.c_str(), 0, &m_reader); }
  ~Reader() {
    if (m_reader) ZtImgFmt_CloseImageReader(m_reader);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  // An open that reports success but hands back no reader counts as ZTBASE_ERR_FAIL; otherwise the
  // open's own code is passed on.
  ZtResult result() const { return m_result != ZTBASE_ERR_OK || m_reader ? m_result : ZTBASE_ERR_FAIL; }
  // With no reader, or when the count is not filled in, this is 0, and a page loop over the file
  // simply does not run.
  ZtUInt pages() const {
    ZtUInt count = 0;
    if (m_reader) ZtImgFmt_GetImagePageCount(m_reader, &count);
    return count;
  }
  ZtImgFmtReader__* get() const { return m_reader; }

 private:
  ZtImgFmtReader__* m_reader = nullptr;
  ZtResult m_result = ZTBASE_ERR_FAIL;
};

}  // namespace

// Counts the pages, plans the output names, checks them and only then starts the worker. The order
// matters: the names depend on the page total, and the worker reads the members without a lock, so
// they have to be complete before the thread opens.
Dialog_ExportImageFile::Dialog_ExportImageFile(const QString& savePath, const QString& saveName, const QString& saveExt,
                                               bool isSaveAsMulti, int jpegQuality, int tiffCompressionBW,
                                               int tiffCompression, int tiffQuality, bool isOcr,
                                               const QStringList& srcFiles, QWidget* parent)
    : QDialog(parent),
      ui(new Ui::Dialog_ExportImageFile),
      m_savePath(savePath),
      m_saveName(saveName),
      m_saveExt(saveExt),
      m_isSaveAsMulti(isSaveAsMulti),
      m_jpegQuality(jpegQuality),
      m_tiffCompressionBW(tiffCompressionBW),
      m_tiffCompression(tiffCompression),
      m_tiffQuality(tiffQuality),
      m_isOcr(isOcr),
      m_srcFiles(srcFiles) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  int total = 0;
  // The total sets both the bar's range and the number of planned names: sources of 3 and 1 pages
  // give 4. A file that does not open adds 0 here; its error is reported later, when the walk
  // reaches it.
  for (int i = 0; i < m_srcFiles.size(); ++i) total += static_cast<int>(PageCount(source(i)));
  ui->progressBar->setRange(0, total);
  ui->progressBar->setValue(0);
  // Queued, because the worker emits from its own thread and the slots touch widgets. It also
  // delays a finish emitted in this constructor until an event loop runs, so on_finish does not
  // close the dialog while it is still being built.
  connect(this, &Dialog_ExportImageFile::updateProgress, this, &Dialog_ExportImageFile::on_updateProgress,
          Qt::QueuedConnection);
  connect(this, &Dialog_ExportImageFile::finish, this, &Dialog_ExportImageFile::on_finish, Qt::QueuedConnection);
  m_outputs = outputNames(m_savePath, m_saveName, m_saveExt, m_isSaveAsMulti, m_srcFiles.size(), total);
  m_stop = false;
  // A refusal takes the same route as a worker's result, with m_thread still null, so stopWorker
  // and the destructor have no thread to close.
  if (const int refused = checkOutputs()) {
    emit finish(refused);
    return;
  }
  if (ZtBase_OpenThread(&Dialog_ExportImageFile::ThreadFunc, this, &m_thread) != ZTBASE_ERR_OK) {
    // Without a worker nothing is written; say so at once instead of showing a bar that never moves.
    m_thread = nullptr;
    emit finish(ZTBASE_ERR_FAIL);
  }
}

// stopWorker clears m_thread, so the thread is closed here only when neither the stop button nor a
// close event has done it.
Dialog_ExportImageFile::~Dialog_ExportImageFile() {
  if (m_thread) ZT_LOGGED(ZtBase_CloseThread(m_thread));
  delete ui;
}

QStringList Dialog_ExportImageFile::outputNames(const QString& savePath, const QString& saveName,
                                                const QString& saveExt, bool isSaveAsMulti, int sourceCount,
                                                int totalPages) {
  // One source with one page named "scan" gives scan.jpg; one source with 3 pages, or 3 sources of
  // one page, gives scan001.jpg to scan003.jpg. A single source whose count is 0 also gets the
  // plain name.
  if (isSaveAsMulti || (sourceCount == 1 && totalPages <= 1)) return {savePath + saveName + saveExt};
  QStringList names;
  // %03d pads but does not cut, so page 1000 becomes "1000" and the names stay distinct.
  // QString::fromStdString reads UTF-8, hence the conversion in between.
  for (int page = 1; page <= totalPages; ++page)
    names << savePath + QString::fromStdString(StdStringToUtf8(
                            getStdString(saveName + QString::asprintf("%03d", page)))) +
                 saveExt;
  return names;
}

// Returns 0 to go ahead or one of the finish codes. The question about existing files comes after
// the loop, so the user is not asked to confirm an export that a later name would refuse anyway.
int Dialog_ExportImageFile::checkOutputs() {
  QStringList existing;
  const QString asked = m_savePath + m_saveName + m_saveExt;  // the export dialog asked about this one
  for (const QString& output : m_outputs) {
    if (!fileNameFits(output)) return kNameTooLong;
    for (const QString& src : m_srcFiles)
      if (sameFile(output, src)) return kTargetIsSource;
    // Numbered names differ from the asked one by their digits, so they are collected here, while
    // the plain name of a one-file export is not asked about a second time.
    if (QFileInfo::exists(output) && output != asked) existing << output;
  }
  if (existing.isEmpty()) return 0;
  QMessageBox box(QMessageBox::Question, tr("Question"),
                  tr("%n of the files to export already exist. Do you want to overwrite them?", "", existing.size()),
                  QMessageBox::Yes | QMessageBox::No, this);
  // Anything but Yes declines, including closing the box.
  return box.exec() == QMessageBox::Yes ? 0 : kDeclined;
}

std::string Dialog_ExportImageFile::source(int i) const { return getStdString(m_srcFiles[i]); }

// The info is zeroed first, so the type has a defined value even when the call fails; that failure
// does not stop the page from being written.
ZtImgFmtSaveInfo Dialog_ExportImageFile::saveInfo(ZtImage page) const {
  ZtImageInfo info{};
  ZT_LOGGED(ZtBase_GetImageInfo(page, &info));
  return saveInfoOfType(info.type);
}

// Called for each page, so one multi-page TIFF can mix compressions: black-and-white pages follow
// m_tiffCompressionBW, the others m_tiffCompression.
ZtImgFmtSaveInfo Dialog_ExportImageFile::saveInfoOfType(ZtUInt pageType) const {
  ZtImgFmtSaveInfo save{};
  // Clamped before the cast, since -1 would otherwise turn into a huge unsigned quality; it
  // becomes 0, and 150 becomes 100.
  save.jpegQuality = static_cast<ZtUInt>(std::clamp(m_jpegQuality, 0, 100));
  save.tiffJpegQuality = static_cast<ZtUInt>(std::clamp(m_tiffQuality, 0, 100));
  const bool binary = pageType == ZTBASE_IMGTYPE_BINARY;
  const int setting = binary ? m_tiffCompressionBW : m_tiffCompression;
  // Setting 1 is LZW for both kinds of page. Setting 2 depends on the page: CCITT G4 codes
  // two-level images only, so other pages get JPEG. Any other value, such as 0, means no
  // compression.
  save.tiffCompression = setting == 1 ? ZTIMGFMT_TIFF_LZW
                         : setting == 2 ? (binary ? ZTIMGFMT_TIFF_CCITTG4 : ZTIMGFMT_TIFF_JPEG)
                                        : ZTIMGFMT_TIFF_NONE;
  return save;
}

// Runs on the worker thread. Text recognition is tested before the extension, and it picks a
// separate path only for a multi-page file; processSingleFile passes m_isOcr on with each page
// instead.
void Dialog_ExportImageFile::ThreadFunc(ZtThread__*, void* param) {
  auto* self = static_cast<Dialog_ExportImageFile*>(param);
  int ret = 0;
  if (!self->m_isSaveAsMulti)
    ret = self->processSingleFile();
  else if (self->m_isOcr)
    ret = self->processMultiFileOcr();
  else if (self->m_saveExt == ".gif")
    ret = self->processMultiFileGif();
  else
    ret = self->processMultiFile();
  // Emitted last, so m_unreadPages and the output files are settled before on_finish looks at
  // them.
  emit self->finish(ret);
}

// The common loop of all four ways of writing. `done` runs on across files, so after a first
// source of 3 pages the second source's first page reports 3 and then 4.
ZtResult Dialog_ExportImageFile::walkPageIndexes(
    const std::function<ZtResult(const std::string& file, ZtImgFmtReader__* reader, ZtUInt page, bool* written)>& use) {
  int done = 0;
  for (int i = 0; i < m_srcFiles.size(); ++i) {
    const std::string file = source(i);
    Reader reader(file);
    // One source that does not open ends the whole walk with its code; the sources after it are
    // not tried.
    if (reader.result() != ZTBASE_ERR_OK) return reader.result();
    const ZtUInt pages = reader.pages();
    for (ZtUInt p = 0; p < pages; ++p) {
      // Tested only here, so a page already handed to `use` is finished before a stop takes
      // effect.
      if (m_stop) return ZTBASE_ERR_OK;
      emit updateProgress(done);
      // Starts as true, so a callback that leaves it alone has its page counted.
      bool written = true;
      const ZtResult r = use(file, reader.get(), p, &written);
      // A callback that clears the flag has to return an error as well: the walk ends here with
      // whatever code it gave.
      if (!written) return r;
      // The bar moves before the code is tested, so a page that loaded but failed to write still
      // counts as done.
      emit updateProgress(++done);
      if (r != ZTBASE_ERR_OK) return r;
    }
  }
  return ZTBASE_ERR_OK;
}

// Adds loading and destroying to walkPageIndexes. The image is destroyed right after `use`, on
// success and failure alike, so a callback must not hold on to it.
ZtResult Dialog_ExportImageFile::walkPages(const std::function<ZtResult(ZtImage page)>& use) {
  return walkPageIndexes([&](const std::string&, ZtImgFmtReader__* reader, ZtUInt p, bool* written) {
    ZtImage page = nullptr;
    ZtResult result = ZtImgFmt_LoadImageFromReader(reader, p, nullptr, 0, 1, &page);
    // Success without an image is turned into a failure, so `use` does not receive a null page.
    if (result == ZTBASE_ERR_OK && !page) result = ZTBASE_ERR_FAIL;
    if (result != ZTBASE_ERR_OK) {
      *written = false;
      return result;
    }
    result = use(page);
    ZT_LOGGED(ZtBase_DestroyImage(page));
    return result;
  });
}

// Pages and planned names run in the same order, so `n` is the only link between them: after a
// source of 3 pages, the next source's first page takes m_outputs[3], the file ending in 004. Each
// file is completed on its own, so a failure at page 3 leaves the first two in place.
int Dialog_ExportImageFile::processSingleFile() {
  int n = 0;
  return static_cast<int>(walkPages([&](ZtImage page) {
    // A page beyond those counted at the start (the file grew meanwhile) has no planned name.
    if (n >= m_outputs.size()) return ZTBASE_ERR_FAIL;
    const ZtImgFmtSaveInfo save = saveInfo(page);
    return writeReplacing(m_outputs[n++], [&](const std::string& temp) {
      return MainWindow::saveImage(page, &save, m_isOcr, temp.c_str());
    });
  }));
}

// Tells "nothing was added" apart from a real error. With no page and no error, the callback
// returns ZTBASE_ERR_FAIL merely to make writeReplacing drop the temporary file, and the result is
// then 0. In every other case writeReplacing's own code is returned, which also covers a failure
// to put the file in place.
int Dialog_ExportImageFile::writeOneFile(const std::function<ZtResult(const std::string& temp, int* added)>& write) {
  int added = 0;
  ZtResult last = ZTBASE_ERR_OK;
  const ZtResult r = writeReplacing(m_outputs.front(), [&](const std::string& temp) {
    last = write(temp, &added);
    // A file without pages is not kept; the target stays as it was.
    return added == 0 && last == ZTBASE_ERR_OK ? ZTBASE_ERR_FAIL : last;
  });
  return added == 0 && last == ZTBASE_ERR_OK ? 0 : static_cast<int>(r);
}

int Dialog_ExportImageFile::processMultiFile() {
  return writeOneFile([this](const std::string& temp, int* added) -> ZtResult {
    ZtImgFmtWriter__* writer = nullptr;
    // Any code but 0 counts as an error; nothing was added by then, but `last` holds the code, so
    // writeOneFile reports it.
    if (const ZtResult open = ZtImgFmt_OpenImageWriter(temp.c_str(), 0, &writer)) return open;
    // The writer takes each page from its reader: a PDF then holds a JPEG page's own data, undecoded.
    const ZtResult last = walkPageIndexes([&](const std::string&, ZtImgFmtReader__* reader, ZtUInt p, bool* written) {
      ZtImgFmtImageInfo info{};
      // Asks for the page's info with no image pointer: only its type is needed, to choose the
      // compression.
      ZtResult r = ZtImgFmt_LoadImageFromReader(reader, p, &info, 0, 0, nullptr);
      if (r != ZTBASE_ERR_OK) {
        *written = false;
        return r;
      }
      const ZtImgFmtSaveInfo save = saveInfoOfType(info.type);
      r = ZtImgFmt_SavePageToWriter(writer, reader, p, &save);
      if (r == ZTBASE_ERR_OK) ++*added;
      return r;
    });
    // Closed inside the callback, so the file is complete before writeReplacing goes on with it.
    const ZtResult closed = ZtImgFmt_CloseImageWriter(writer);
    // An error of the walk goes before one from closing. With no page added the close code is left
    // out, so writeOneFile still sees the empty case.
    return last != ZTBASE_ERR_OK || *added == 0 ? last : closed;
  });
}

int Dialog_ExportImageFile::processMultiFileGif() {
  // The canvas holds the largest page in both directions; files that do not open are passed over here.
  ZtImgFmtGifInfo canvas{0, 0};
  // A first pass over all pages, because the GIF writer needs the canvas size when it opens. Pages
  // of 800x1200 and 1000x600 give 1000x1200. A source passed over here still ends the export in
  // walkPages if it does not open there either.
  for (int i = 0; i < m_srcFiles.size(); ++i) {
    Reader reader(source(i));
    if (reader.result() != ZTBASE_ERR_OK) continue;
    const ZtUInt pages = reader.pages();
    for (ZtUInt p = 0; p < pages; ++p) {
      ZtImgFmtImageInfo info{};
      if (ZtImgFmt_LoadImageFromReader(reader.get(), p, &info, 0, 0, nullptr) != ZTBASE_ERR_OK) continue;
      canvas.width = std::max(canvas.width, info.width);
      canvas.height = std::max(canvas.height, info.height);
    }
  }
  return writeOneFile([&](const std::string& temp, int* added) -> ZtResult {
    ZtImgFmtGifWriter__* writer = nullptr;
    if (const ZtResult open = ZtImgFmt_OpenGifWriter(temp.c_str(), &canvas, &writer)) return open;
    const ZtResult last = walkPages([&](ZtImage page) {
      const ZtResult r = ZtImgFmt_SaveImageToGifWriter(writer, 200, ZTIMGFMT_GIF_NOTRANSPARENT, page);
      if (r == ZTBASE_ERR_OK) ++*added;
      return r;
    });
    const ZtResult closed = ZtImgFmt_CloseGifWriter(writer);
    return last != ZTBASE_ERR_OK || *added == 0 ? last : closed;
  });
}

// Unlike the other multi-page ways, this one gathers all pages in the manager first and writes the
// document in one call at the end, so it does without writeOneFile. The bar is therefore full
// before that last call begins.
int Dialog_ExportImageFile::processMultiFileOcr() {
  ZtImgProcOCRMgr__* manager = nullptr;
  // The one early return, as there is no manager to destroy yet; all later results go through `r`
  // to the end.
  if (const ZtResult r = ZtImgProc_CreateOCRMgr(1, &manager)) return static_cast<int>(r);
  // A JPEG page (a scan's cached page) goes into the document as it is stored; any other page is
  // decoded and added as an image.
  ZtResult r = walkPageIndexes([&](const std::string& file, ZtImgFmtReader__* reader, ZtUInt p, bool* written) {
    ZtUInt count = 0;
    // Only for one-page files, since the call takes a file name and no page index.
    if (ZtImgFmt_GetImagePageCount(reader, &count) == ZTBASE_ERR_OK && count == 1) {
      const ZtResult passed = ZtImgProc_AddJpegFileToImageOCRList(manager, file.c_str());
      // ZTBASE_ERR_NOTSUPPORT falls through to decoding the page; any other failure ends the walk
      // without counting it.
      if (passed != ZTBASE_ERR_NOTSUPPORT) {
        *written = passed == ZTBASE_ERR_OK;
        return passed;
      }
    }
    ZtImage page = nullptr;
    ZtResult result = ZtImgFmt_LoadImageFromReader(reader, p, nullptr, 0, 1, &page);
    if (result == ZTBASE_ERR_OK && !page) result = ZTBASE_ERR_FAIL;
    if (result != ZTBASE_ERR_OK) {
      *written = false;
      return result;
    }
    result = ZtImgProc_AddToImageOCRList(manager, page);
    ZT_LOGGED(ZtBase_DestroyImage(page));
    return result;
  });
  if (r == ZTBASE_ERR_OK)
    r = writeReplacing(m_outputs.front(), [manager](const std::string& temp) {
      return ZtImgProc_ImageListOCRToFile(manager, 0, temp.c_str(), 0, 0);
    });
  // Pages that recognition failed on are in the document as pictures alone: the message names them.
  ZtUInt unread = 0;
  // Asked twice: first without a buffer for the number of pages, then with one of that size.
  if (r == ZTBASE_ERR_OK && ZtImgProc_GetImageOCRListUnreadPages(manager, nullptr, 0, &unread) == ZTBASE_ERR_OK &&
      unread > 0) {
    std::vector<ZtUInt> pages(unread);
    // The manager's page numbers start at 0, the message's at 1, so 0 is shown as page 1.
    if (ZtImgProc_GetImageOCRListUnreadPages(manager, pages.data(), unread, &unread) == ZTBASE_ERR_OK)
      for (ZtUInt page : pages) m_unreadPages << page + 1;
  }
  // Only now, because the list of unread pages is still read from the manager above.
  ZtImgProc_DestroyOCRMgr(manager);
  return static_cast<int>(r);
}

QString Dialog_ExportImageFile::unreadPagesText(const QList<ZtUInt>& pages) {
  if (pages.isEmpty()) return QString();
  QStringList numbers;
  for (ZtUInt page : pages) numbers << QString::number(page);
  return tr("The text of these pages could not be recognised; they are in the document without text: %1")
      .arg(numbers.join(", "));
}

// The codes of checkOutputs are not ZtResult values, so they need their own texts before the rest
// goes to getLogInfo. kDeclined and a full disk are dealt with in on_finish and do not reach this.
QString Dialog_ExportImageFile::finishText(int ret) {
  if (ret == 0) return tr("export succeed");
  if (ret == kTargetIsSource) return tr("export failed: ") + tr("a file to write is one of the pages exported");
  if (ret == kNameTooLong) return tr("export failed: ") + tr("the file name is too long");
  return tr("export failed: ") + MainWindow::getLogInfo(static_cast<ZtResult>(ret));
}

void Dialog_ExportImageFile::on_updateProgress(int value) { ui->progressBar->setValue(value); }

void Dialog_ExportImageFile::on_finish(int ret) {
  if (ret == kDeclined) {
    close();
    return;
  }
  if (ret != 0) {
    // The output list can be empty, for instance when none of several sources opened, so it is
    // tested before front() is used.
    const bool full = static_cast<ZtResult>(ret) == kDiskFullResult && !m_outputs.isEmpty();
    closeWithMessage(this, tr("tip"), full ? tr("export failed: ") + diskFullText(m_outputs.front()) : finishText(ret),
                     QMessageBox::Warning);
    return;
  }
  // The message names what was written: the file, or the folder and how many files.
  const QString written = m_outputs.size() == 1
                              ? QDir::toNativeSeparators(m_outputs.front())
                              : tr("%1 files in %2").arg(m_outputs.size()).arg(QDir::toNativeSeparators(m_savePath));
  const QString unread = unreadPagesText(m_unreadPages);
  // Pages without text do not make the export a failure, but they turn the box into a warning and
  // are listed below the written file.
  closeWithMessage(this, tr("tip"), finishText(ret), unread.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
                   unread.isEmpty() ? written : written + "\n\n" + unread);
}

// The flag is set before the thread is closed, so the worker can end at its next page test.
// Clearing the pointer lets this run again, from closeEvent or the destructor's check, without
// closing the thread twice.
void Dialog_ExportImageFile::stopWorker() {
  m_stop = true;
  if (m_thread) ZT_LOGGED(ZtBase_CloseThread(m_thread));
  m_thread = nullptr;
}

// Does not close the dialog; that is left to on_finish.
void Dialog_ExportImageFile::on_pushButton_clicked() { stopWorker(); }

// Also runs for the close() in on_finish, where stopWorker closes the thread of a worker that has
// already reported.
void Dialog_ExportImageFile::closeEvent(QCloseEvent* event) {
  stopWorker();
  event->accept();
}
