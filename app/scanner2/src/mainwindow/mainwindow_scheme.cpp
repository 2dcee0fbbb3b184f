// Scan to folder: pages named by the current scheme (odd/even filter, blank and colour sub folders,
// multi-page files), the running index stored per scheme, the renumbering of named files, and the tool
// bar's box of schemes.
#include <algorithm>

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>

#include "ZtImgFmt.h"
#include "ZtImgProc.h"
#include "ZtUtility.h"
#include "dialogs/dialog_aquireinto.h"
#include "frame/app_cfg.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/mainwindow_thumb.h"
#include "ui_mainwindow.h"

namespace {

// Folder (up to and with the last '/'), base name and suffix of a file name.
QString folderOf(const QString& name) { return name.left(name.lastIndexOf('/') + 1); }
// Cuts at the last dot of the file part only: "/a.b/page.tar.gz" gives "page.tar", and a name
// without a dot is returned whole.
QString baseOf(const QString& name) {
  const QString file = name.mid(name.lastIndexOf('/') + 1);
  const int dot = file.lastIndexOf('.');
  return dot < 0 ? file : file.left(dot);
}
// A dot before the last '/' belongs to a folder, so "/a.b/page" has no suffix.
QString suffixOf(const QString& name) {
  const int dot = name.lastIndexOf('.');
  return dot < 0 || dot < name.lastIndexOf('/') ? QString() : name.mid(dot + 1);
}
}  // namespace

// Returns true when a comes before b, as std::sort expects. Shorter names come first, so "9"
// precedes "10", which a plain text comparison would reverse; names of equal length are compared
// as text.
bool Greater(const QString& a, const QString& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// Moves startIndex forward until no file has the resulting name, and leaves it on the index
// returned; the caller steps past it once the name is used. With prefix "A", 4 digits and
// startIndex 7, it tries A0007.jpg, and if that exists returns A0008.jpg with startIndex 8. The
// digits are a minimum width: 12345 is not cut.
QString MainWindow::nextIndexedName(const QString& folder, const QString& suffix) {
  for (;;) {
    const QString index = QString("%1").arg(m_scan.m_aquireIntoSaveParam.startIndex, m_scan.m_aquireIntoSaveParam.digits, 10, QChar('0'));
    const QString name = folder + m_scan.m_aquireIntoSaveParam.namePrefix + QString("%1.%2").arg(index, suffix);
    if (!QFileInfo(name).isFile()) return name;
    ++m_scan.m_aquireIntoSaveParam.startIndex;
  }
}

// Every type other than binary and gray goes to the "rgb" folder. The names are translated, so
// they follow the shown language.
QString MainWindow::colourFolderName(unsigned imageType) {
  if (imageType == ZTBASE_IMGTYPE_BINARY) return tr("binary");
  if (imageType == ZTBASE_IMGTYPE_GRAY) return tr("gray");
  return tr("rgb");
}

// With OCR the scheme's quality and compression settings are ignored in favour of fixed values.
// Otherwise the TIFF compression depends on the image type, as the scheme holds one for black and
// white and one for colour.
ZtImgFmtSaveInfo MainWindow::schemeSaveInfo(unsigned imageType) const {
  const AquireIntoSaveParam& p = m_scan.m_aquireIntoSaveParam;
  if (p.ocr) return ZtImgFmtSaveInfo{100, 1, 100};
  return ZtImgFmtSaveInfo{static_cast<ZtUInt>(p.jpegQuality), tiffCompressionFor(imageType, p.tiffCompBW, p.tiffCompClr),
                          static_cast<ZtUInt>(p.tiffQuality)};
}

// Returns false only for a page dropped by the odd/even filter. A page that could not be saved
// still returns true, because the failure has been reported here.
bool MainWindow::storeSchemePage(ZtImage image) {
  AquireIntoSaveParam& p = m_scan.m_aquireIntoSaveParam;
  // Counted before the filter, so that dropped pages keep the parity right: evenOdd 1 keeps pages
  // 1, 3, 5 and evenOdd 2 keeps 2, 4, 6.
  ++m_scan.m_arrivedPageCount;
  if ((p.evenOdd == 1 && m_scan.m_arrivedPageCount % 2 == 0) || (p.evenOdd == 2 && m_scan.m_arrivedPageCount % 2 == 1)) return false;
  ZtImageInfo info{};
  ZT_LOGGED(ZtBase_GetImageInfo(image, &info));
  const ZtImgFmtSaveInfo options = schemeSaveInfo(info.type);
  // Multi-page files leave here, so the blank and colour sub folders apply to single-page files
  // only.
  if (p.multiFile) {
    storeSchemeMultiPage(image, options);
    return true;
  }
  QString folder = p.aquireIntoPath;
  if (p.subFolderByBlank) {
    ZtUInt blank = 0;
    ZtImgProc_ImageBlankCheck(image, nullptr, &blank);
    if (blank) {
      m_scan.m_lastPageBlank = true;
    } else {
      // A batch starts at the first non-blank page after a blank one, and several blanks in a row
      // count once. As takeSchemeParam sets m_lastPageBlank to true and the index to 0, the pages
      // text, text, blank, text go to batch1, batch1, batch1, batch2. Blank pages ahead of all
      // text go to batch0.
      if (m_scan.m_lastPageBlank) ++m_scan.m_batchIndex;
      m_scan.m_lastPageBlank = false;
    }
    folder = getStdFileName(folder + QString::asprintf("batch%d", m_scan.m_batchIndex) + "/");
  }
  if (p.subFolderByColor) folder = getStdFileName(folder + colourFolderName(info.type) + "/");
  ZT_LOGGED(ZtBase_CreateDir(getStdString(folder).c_str()));
  // An inserted page gets a unique temporary name, since its final one depends on the pages behind
  // it; renameInsertedPages assigns that later.
  m_scan.m_scanFileName = m_scan.m_scanInsertPos != -1 ? p.aquireIntoPath + newUuidText() + "." + p.suffix : nextIndexedName(folder, p.suffix);
  const ZtResult result = folder.isEmpty() ? ZTBASE_ERR_FAIL
                                           : ZtImgFmt_SaveImage(image, p.ocr ? 4 : 0, &options,
                                                                getStdString(m_scan.m_scanFileName).c_str());
  if (result == ZTBASE_ERR_OK) {
    emit post_new_image(m_scan.m_scanFileName);
    // The index advances only after a successful save, so a failed page leaves its number to the
    // next one. Inserted pages have not used a number yet.
    if (m_scan.m_scanInsertPos == -1) ++p.startIndex;
  } else {
    reportFailedPage(m_scan.m_scanFileName, result, 1, image);
  }
  m_scan.m_scanFileName.clear();
  return true;
}

// Opens the file at its first page and keeps the writer in m_scan for the following ones. The file
// is announced with post_new_image only when closeSchemeWriter has completed it.
void MainWindow::storeSchemeMultiPage(ZtImage image, const ZtImgFmtSaveInfo& options) {
  AquireIntoSaveParam& p = m_scan.m_aquireIntoSaveParam;
  if (!m_scan.m_scanImgFmtWriter) {
    ZT_LOGGED(ZtBase_CreateDir(getStdString(p.aquireIntoPath).c_str()));
    const QString name = m_scan.m_scanInsertPos != -1 ? p.aquireIntoPath + newUuidText() + "." + p.suffix
                                               : nextIndexedName(p.aquireIntoPath, p.suffix);
    const ZtResult opened = ZtImgFmt_OpenImageWriter(getStdString(getStdFileName(name)).c_str(), p.ocr ? 4 : 0,
                                                     &m_scan.m_scanImgFmtWriter);
    if (opened != ZTBASE_ERR_OK || !m_scan.m_scanImgFmtWriter) {
      // Left null so that the next page tries to open a file again.
      m_scan.m_scanImgFmtWriter = nullptr;
      reportFailedPage(name, opened == ZTBASE_ERR_OK ? ZTBASE_ERR_FAIL : opened, 1, image);
      return;
    }
    m_scan.m_scanFileName = name;
  }
  const ZtResult added = ZtImgFmt_SaveImageToWriter(m_scan.m_scanImgFmtWriter, image, &options);
  // The writer stays open and the page is not counted, so later pages still go to the same file.
  if (added != ZTBASE_ERR_OK) {
    reportFailedPage(m_scan.m_scanFileName, added, 1, image);
    return;
  }
  ++m_scan.m_writerPageCount;
  // With multiCustom 1 and multiPages 3, the first two pages only raise a preview and the third
  // completes the file. Without multiCustom 1 the file stays open until closeSchemeWriter is
  // called from elsewhere.
  if (p.multiCustom == 1 && m_scan.m_writerPageCount == p.multiPages) {
    closeSchemeWriter();
  } else {
    emit preview_image();
  }
}

// Does nothing when no writer is open, so it can be called after any scan.
void MainWindow::closeSchemeWriter() {
  if (!m_scan.m_scanImgFmtWriter) return;
  const ZtResult closed = ZtImgFmt_CloseImageWriter(m_scan.m_scanImgFmtWriter);
  // The handle is dropped whatever the close returned; the next page then opens a new file.
  m_scan.m_scanImgFmtWriter = nullptr;
  // A file that cannot be completed loses every page it holds.
  if (closed != ZTBASE_ERR_OK) reportFailedPage(m_scan.m_scanFileName, closed, m_scan.m_writerPageCount);
  else emit post_new_image(m_scan.m_scanFileName);
  m_scan.m_scanFileName.clear();
  if (m_scan.m_scanInsertPos == -1) ++m_scan.m_aquireIntoSaveParam.startIndex;
  m_scan.m_writerPageCount = 0;
}

// Files the index under the scheme selected in the box at this moment, and stores nothing before
// the box exists.
void MainWindow::storeSchemeStartIndex() {
  if (!m_schemeBar.m_schemeBox) return;
  saveCfgValue(m_schemeBar.m_schemeBox->currentText().toLocal8Bit().constData(), "startIndex",
               m_scan.m_aquireIntoSaveParam.startIndex);
}

// Keeps the folder and suffix, so giveNames can derive the final name from the temporary one and
// the rename stays within one folder.
QString MainWindow::temporaryNameOf(const QString& name) {
  return folderOf(name) + newUuidText() + "." + suffixOf(name);
}

// Gives each pending file, in order, the first name from the list that is free in its own folder,
// and then new indexed names once the list runs out. Three files with the names 0003 and 0004 get
// those two and the next free index. The names tried are removed from the caller's list.
void MainWindow::giveNames(const QStringList& pending, QStringList& names) {
  for (const QString& t : pending) {
    const QString folder = folderOf(t), suffix = suffixOf(t);
    QString target;
    while (!names.isEmpty()) {
      const QString candidate = folder + names.first() + "." + suffix;
      // Removed before the test: a name already taken in this folder is dropped, not kept for a
      // later file.
      names.removeFirst();
      if (!QFileInfo::exists(candidate)) {
        target = candidate;
        break;
      }
    }
    if (target.isEmpty()) {
      target = nextIndexedName(folder, suffix);
      ++m_scan.m_aquireIntoSaveParam.startIndex;
    }
    // QFile::rename never overwrites an existing file.
    QFile::rename(t, target);
    thumbUpdateItem(m_views.m_imgThumb, t, target);
    m_scan.m_scanIntoFiles << target;
  }
}

// Makes the numbering follow the list after an insert scan. Named pages from the insert position
// on give up their names, which go first to the inserted pages and then to those behind. With 0001
// to 0003, startIndex 4 and two pages inserted at index 1, the new ones become 0002 and 0003 and
// the old ones 0004 and 0005. With position -1 no page gives up its name.
void MainWindow::renameInsertedPages() {
  if (m_scan.m_insertScanFiles.isEmpty()) return;
  QStringList freed;
  const int count = thumbItemCount(m_views.m_imgThumb);
  for (int i = m_scan.m_scanInsertPos; i >= 0 && i < count; ++i) {
    const QString n = thumbFileName(m_views.m_imgThumb, i);
    if (!m_scan.m_scanIntoFiles.contains(n)) continue;
    // The detour over temporary names is needed because giveNames passes over a name whose file
    // still exists.
    const QString t = temporaryNameOf(n);
    QFile::rename(n, t);
    thumbUpdateItem(m_views.m_imgThumb, n, t);
    m_scan.m_scanIntoFiles.removeOne(n);
    freed << baseOf(n);
    m_scan.m_insertScanFiles << t;
  }
  const QStringList pending = m_scan.m_insertScanFiles;
  giveNames(pending, freed);
  m_scan.m_insertScanFiles.clear();
  storeSchemeStartIndex();
}

// Reassigns the existing names so that they ascend in thumbnail order. If the list shows 0002,
// 0001, 0003, the first two files swap names. Only pages in m_scanIntoFiles are touched, never
// during a scan.
void MainWindow::updateLocalFileName() {
  if (m_scan.m_isScanning || m_scan.m_scanIntoFiles.isEmpty()) return;
  QStringList named, bases;
  for (const QString& n : thumbFileNames(m_views.m_imgThumb))
    if (m_scan.m_scanIntoFiles.contains(n)) {
      named << n;
      bases << baseOf(n);
    }
  QStringList sorted = bases;
  std::sort(sorted.begin(), sorted.end(), Greater);
  if (sorted == bases) return;
  QStringList temporaries;
  // All files leave their names before any is reassigned; otherwise two files could not swap.
  for (const QString& n : named) {
    const QString t = temporaryNameOf(n);
    QFile::rename(n, t);
    thumbUpdateItem(m_views.m_imgThumb, n, t);
    m_scan.m_scanIntoFiles.removeOne(n);
    temporaries << t;
  }
  giveNames(temporaries, sorted);
  storeSchemeStartIndex();
}

void MainWindow::initAcquireIntoComboBox() {
  m_schemeBar.m_schemeBox = new QComboBox(this);
  AquireIntoSchemes::fillSchemeBox(m_schemeBar.m_schemeBox);
  fitSchemeBoxWidth();
  ui->toolBar->addWidget(m_schemeBar.m_schemeBox);
  // Connected after the box is filled, so that filling it does not make a scheme current.
  connect(m_schemeBar.m_schemeBox, &QComboBox::currentTextChanged, this, &MainWindow::onAcquireIntoCfgChanged);
}

void MainWindow::onAcquireIntoCfgChanged(QString text) {
  if (!text.isEmpty()) AquireIntoSchemes::makeCurrent(text, this);
}

// Refills the box with its signals blocked: clearing and adding entries changes the current text,
// which would otherwise reach onAcquireIntoCfgChanged. The box must already exist.
void MainWindow::on_reloadAcquireIntoCfg() {
  const QSignalBlocker quiet(m_schemeBar.m_schemeBox);
  m_schemeBar.m_schemeBox->clear();
  AquireIntoSchemes::fillSchemeBox(m_schemeBar.m_schemeBox);
  fitSchemeBoxWidth();
}

void MainWindow::fitSchemeBoxWidth() {
  // 150 pixels, or what the longest scheme name needs in the shown language ("Default configuration").
  int text = 0;
  for (int i = 0; i < m_schemeBar.m_schemeBox->count(); ++i)
    text =
        std::max(text, m_schemeBar.m_schemeBox->fontMetrics().horizontalAdvance(m_schemeBar.m_schemeBox->itemText(i)));
  QStyleOptionComboBox option;
  option.initFrom(m_schemeBar.m_schemeBox);
  // The style adds its frame and arrow to the text width. If that comes to 120 the box gets 150;
  // if it comes to 200 it gets 200.
  const int needed = m_schemeBar.m_schemeBox->style()
                         ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, 0), m_schemeBar.m_schemeBox)
                         .width();
  m_schemeBar.m_schemeBox->setFixedWidth(std::max(150, needed));
}

// Starts a new run of the scheme: copies the parameters and resets the page, batch and writer
// counters, so it must not be called while pages are being stored.
void MainWindow::takeSchemeParam(const AquireIntoSaveParam& param) {
  m_scan.m_aquireIntoSaveParam = param;
  // A prefix holding a path character would lead names out of the target folder.
  m_scan.m_aquireIntoSaveParam.namePrefix = Dialog_AquireInto::usablePrefix(param.namePrefix);
  m_scan.m_lastPageBlank = true;
  m_scan.m_batchIndex = 0;
  m_scan.m_arrivedPageCount = 0;
  m_scan.m_writerPageCount = 0;
  if (m_scan.m_aquireIntoSaveParam.subFolderByTime)
    m_scan.m_aquireIntoSaveParam.aquireIntoPath =
        getStdFileName(m_scan.m_aquireIntoSaveParam.aquireIntoPath + QDate::currentDate().toString("yyyy-MM-dd") + "/");
  // Copied last, so that the folder check sees the path with its date folder.
  m_scan.m_scanIntoPath = m_scan.m_aquireIntoSaveParam.aquireIntoPath;
}
