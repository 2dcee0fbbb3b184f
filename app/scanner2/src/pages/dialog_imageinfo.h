// Dialog_ImageInfo: the file and image facts of the current page in a two-group tree, and the rows shown.
#ifndef DIALOG_IMAGEINFO_H
#define DIALOG_IMAGEINFO_H

#include <QDialog>
#include <QStringList>

#include "ZtImage.h"

namespace Ui {
class Dialog_ImageInfo;
}

// Only displays what it is given: row names with the values of the same index, under "File" and "Image".
class Dialog_ImageInfo : public QDialog {
  Q_OBJECT

 public:
  Dialog_ImageInfo(const QStringList& fileNames, const QStringList& fileValues, const QStringList& imageNames,
                   const QStringList& imageValues, QWidget* parent = nullptr);
  ~Dialog_ImageInfo() override;

  // `values` brought to the length of `names`: cut, or filled with the translation of "None".
  static QStringList makeList(const QStringList& names, QStringList values);

  // "1.50 MB (1,572,864)": divided by 1024 while above 1024, two decimals, the unit, the exact count.
  static QString fileSizeText(qint64 bytes);
  // "21.00 x 29.70 cm, 8.27 x 11.69 inches"; a resolution of 0 gives 0.00 for its side.
  static QString printSizeText(ZtUInt width, ZtUInt height, ZtUInt xDpi, ZtUInt yDpi);
  // The rows of the main window's image information (names translated in its context "MainWindow"):
  // six file rows of `fileName` and eight image rows of `image`, the page `frame` of that file.
  static void collectRows(const QString& fileName, ZtImage image, int frame, QStringList* fileNames,
                          QStringList* fileValues, QStringList* imageNames, QStringList* imageValues);

 private:
  Ui::Dialog_ImageInfo* ui;
  QStringList m_fileNames;
  QStringList m_fileValues;
  QStringList m_imageNames;
  QStringList m_imageValues;
};

#endif
