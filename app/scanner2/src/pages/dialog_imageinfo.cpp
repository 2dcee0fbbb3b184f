// Dialog_ImageInfo: the tree of file and image rows, and the texts of the main window's rows.
#include "pages/dialog_imageinfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>

#include "ZtImgFmt.h"
#include "frame/app_log.h"
#include "frame/app_string.h"
#include "ui_dialog_imageinfo.h"

namespace {

// Builds file and image facts as parallel lists of names and values, and shows such lists in a
// two-group tree. collectRows is static and needs no dialog: it reads the file system and the
// image library, passes the raw numbers through the text helpers and fills four lists in the shape
// the constructor takes. The constructor evens out each pair with makeList before AddGroup walks
// it by index. Row names are looked up in the "MainWindow" translation context, while the group
// titles and "None" come from the dialog's own.
QString MainWindowText(const char* key) { return QCoreApplication::translate("MainWindow", key); }

// 1234567 -> "1,234,567".
QString Grouped(qint64 n) {
  // The sign is taken off first, so that no comma can land between it and the first digit.
  QString digits = QString::number(n < 0 ? -n : n);
  // Commas go in from the right, so an insertion never shifts a position still to come. With 7
  // digits i is 4, then 1, then -2, which ends the loop. With 3 digits i starts at 0, so no comma
  // is put in front.
  for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, ',');
  return n < 0 ? "-" + digits : digits;
}

// Needs at least as many values as names, because values[i] is read for each name without a check.
// The tree owns the group and the group owns its rows, so nothing is deleted here.
void AddGroup(QTreeWidget* tree, const QString& title, const QStringList& names, const QStringList& values) {
  auto* group = new QTreeWidgetItem(tree, QStringList{title});
  for (int i = 0; i < names.size(); ++i) new QTreeWidgetItem(group, QStringList{names[i], values[i]});
}

}  // namespace

Dialog_ImageInfo::Dialog_ImageInfo(const QStringList& fileNames, const QStringList& fileValues,
                                   const QStringList& imageNames, const QStringList& imageValues, QWidget* parent)
    : QDialog(parent),
      ui(nullptr),
      m_fileNames(fileNames),
      m_fileValues(fileValues),
      m_imageNames(imageNames),
      m_imageValues(imageValues) {
  ui = new Ui::Dialog_ImageInfo;
  ui->setupUi(this);
  connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  resize(600, 400);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  QTreeWidget* tree = ui->treeWidget;
  tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tree->setColumnCount(2);
  // Overrides the size-to-contents mode for the name column alone. In that mode the header would
  // work out the width itself, and the 180 set next would not hold.
  tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  tree->setColumnWidth(0, 180);
  tree->setAlternatingRowColors(true);
  if (QPushButton* ok = ui->buttonBox->button(QDialogButtonBox::Ok)) ok->setText(tr("ok"));
  // makeList gives AddGroup the equal lengths it relies on, whatever the caller passed in.
  AddGroup(tree, tr("File"), m_fileNames, makeList(m_fileNames, m_fileValues));
  AddGroup(tree, tr("Image"), m_imageNames, makeList(m_imageNames, m_imageValues));
  tree->expandAll();
}

Dialog_ImageInfo::~Dialog_ImageInfo() { delete ui; }

// `values` is a copy, so the filling never reaches the caller's list. Three names with one value
// give that value and two "None". Entries that are present but empty stay empty.
QStringList Dialog_ImageInfo::makeList(const QStringList& names, QStringList values) {
  if (values.size() > names.size()) return values.mid(0, names.size());
  while (values.size() < names.size()) values << tr("None");
  return values;
}

QString Dialog_ImageInfo::fileSizeText(qint64 bytes) {
  static const char* const kUnits[] = {"B", "KB", "MB", "GB"};
  double value = static_cast<double>(bytes);
  int unit = 0;
  // The comparison is strict, so exactly 1024 bytes stay "1024.00 B (1,024)". 1572864 is divided
  // twice, to 1536 and then 1.5, and gives "1.50 MB". The limit on unit keeps the index inside
  // kUnits, so larger sizes go on counting in GB.
  while (value > 1024.0 && unit < 3) {
    value /= 1024.0;
    ++unit;
  }
  return QString::asprintf("%.2f %s (", value, kUnits[unit]) + Grouped(bytes) + ")";
}

QString Dialog_ImageInfo::printSizeText(ZtUInt width, ZtUInt height, ZtUInt xDpi, ZtUInt yDpi) {
  // Pixels divided by dots per inch give inches, and 2.54 turns them into centimetres: 2480 pixels
  // at 300 dpi give 21.00 cm. The factor also makes the division a floating-point one. A
  // resolution of 0 is caught before it can divide.
  const double wcm = xDpi ? width * 2.54 / xDpi : 0.0;
  const double hcm = yDpi ? height * 2.54 / yDpi : 0.0;
  return QString::asprintf("%.2f x %.2f cm, %.2f x %.2f inches", wcm, hcm, wcm / 2.54, hcm / 2.54);
}

void Dialog_ImageInfo::collectRows(const QString& fileName, ZtImage image, int frame, QStringList* fileNames,
                                   QStringList* fileValues, QStringList* imageNames, QStringList* imageValues) {
  const QFileInfo file(fileName);
  // MM is the month and mm the minutes. A time the file system does not record, often the creation
  // time, is an invalid QDateTime and gives an empty text.
  const char* const kTime = "yyyy-MM-dd hh:mm:ss";
  *fileNames = QStringList{MainWindowText("File name"),          MainWindowText("File path"),
                           MainWindowText("File size"),          MainWindowText("Creation date/time"),
                           MainWindowText("Modified date/time"), MainWindowText("Accessed date/time")};
  *fileValues = QStringList{file.completeBaseName(),
                            file.absoluteFilePath(),
                            fileSizeText(file.size()),
                            file.birthTime().toString(kTime),
                            file.lastModified().toString(kTime),
                            file.lastRead().toString(kTime)};

  ZtImageInfo info{};
  ZT_LOGGED(ZtBase_GetImageInfo(image, &info));
  ZtUInt xDpi = 0;
  ZtUInt yDpi = 0;
  ZT_LOGGED(ZtBase_GetImageDpi(image, &xDpi, &yDpi));
  // Types 3 and 5 count like RGB and RGBA. A type not listed ends at depth 1, and the color model,
  // derived from the depth, then reads "Mono".
  const int depth = info.type == ZTBASE_IMGTYPE_GRAY                          ? 8
                    : info.type == ZTBASE_IMGTYPE_RGB || info.type == 3        ? 24
                    : info.type == ZTBASE_IMGTYPE_RGBA || info.type == 5       ? 32
                                                                               : 1;
  const QString model = depth == 1 ? MainWindowText("Mono") : depth == 8 ? MainWindowText("Gray") : MainWindowText("Color");
  // Paths are UTF-8 throughout.
  ZtUInt format = 0;
  // The type found here only decides whether resolution and print size are shown. The "Format" row
  // shows the file name's suffix instead, so the two can differ for a renamed file.
  ZtImgFmt_GetImgFmtType(getStdString(fileName).c_str(), &format);
  const bool noResolution = format == ZTIMGFMT_TYPE_GIF || format == ZTIMGFMT_TYPE_PDF || format == ZTIMGFMT_TYPE_OFD;
  *imageNames = QStringList{MainWindowText("Format"), MainWindowText("Width"),       MainWindowText("Height"),
                            MainWindowText("depth"),  MainWindowText("Color model"), MainWindowText("DPI"),
                            MainWindowText("Print size"), MainWindowText("Frame")};
  *imageValues = QStringList{file.suffix(),
                             QString::number(info.width),
                             QString::number(info.height),
                             QString::number(depth),
                             model,
                             noResolution ? MainWindowText("Not supported")
                                          : QString::number(xDpi) + " x " + QString::number(yDpi),
                             noResolution ? MainWindowText("Not supported")
                                          : printSizeText(info.width, info.height, xDpi, yDpi),
                             QString::number(frame)};
}
