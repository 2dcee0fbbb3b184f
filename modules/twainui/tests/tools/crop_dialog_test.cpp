// Crop-area dialog: size label, units, typed values, reset, OK and Cancel.
#include <vector>

#include <gtest/gtest.h>

#include "qt_print.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "cutdialog.h"
#include "cutpapertool.h"

namespace {

// Drives CutPaperTool through its child widgets, without showing it: the tests build a dialog from
// resolution, paper name, drawn width and unit, type into fields or click buttons, then compare
// the displayed texts with the rectangle the getters return. Children are found by object name, so
// renaming one in the dialog breaks these tests. This helper tries a line edit first and a label
// second, and dereferences the label without a check, so the name must belong to one of them.
QString text(CutPaperTool& d, const char* name) {
  if (auto* edit = d.findChild<QLineEdit*>(name)) return edit->text();
  return d.findChild<QLabel*>(name)->text();
}

QStringList fields(CutPaperTool& d) {
  return {text(d, "startXEdt"), text(d, "startYEdt"), text(d, "rectWidth"), text(d, "rectHeight")};
}

// QLineEdit::setText does not emit textEdited, which Qt reserves for user input, so the signal is
// emitted by hand to reach the dialog's handling of typed values.
void type(CutPaperTool& d, const char* field, const QString& value) {
  QLineEdit* edit = d.findChild<QLineEdit*>(field);
  edit->setText(value);
  emit edit->textEdited(value);
}

// Takes width and height as the last two values, not the right and bottom edges.
void expectRect(const QRectF& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x(), x, 1e-9);
  EXPECT_NEAR(r.y(), y, 1e-9);
  EXPECT_NEAR(r.width(), w, 1e-9);
  EXPECT_NEAR(r.height(), h, 1e-9);
}

TEST(CropDialog, OpensOnThePaperWithItsSizeLabel) {
  struct Case {
    int dpi;
    const char* paper;  // UTF-8
    int unit;
    QSize widget;
    int dialogWidth;
    QString sizeLabel;
    QString unitText;
    QStringList fields;
  };
  const std::vector<Case> cases = {
      {200, "A4", 0, {304, 428}, 344, "(210 * 297)", "mm", {"0", "0", "210", "297"}},
      {200, "A4横向", 0, {322, 228}, 362, "(297 * 210)", "mm", {"0", "0", "297", "210"}},
      {100, "匹配原始尺寸", 0, {304, 456}, 344, "(0 * 0)", "mm", {"0", "0", "0", "0"}},
      {200, "A4", 1, {304, 428}, 344, "(8.27 * 11.69)", "in", {"0", "0", "8.27", "11.69"}},
      {200, "A4", 2, {304, 428}, 344, "(1653 * 2338)", "px", {"0", "0", "1653", "2338"}},
      {200, "A4", 7, {304, 428}, 344, "(210 * 297)", "mm", {"0", "0", "210", "297"}},  // unknown unit
  };
  // The dialog is 40 pixels wider than the crop widget. Inches are rounded to two decimals, 210 x
  // 0.03937 = 8.2677 showing as 8.27, while pixels and millimetres lose their fraction: 1653.54
  // shows as 1653, and the 0.7068 mm height of the third case as 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.paper << " unit " << c.unit);
    CutPaperTool dialog(c.dpi, QString::fromUtf8(c.paper), 300, c.unit);
    EXPECT_EQ(dialog.findChild<cutDialog*>("widget")->size(), c.widget);
    EXPECT_EQ(dialog.width(), c.dialogWidth);
    EXPECT_EQ(text(dialog, "sizeLabel"), c.sizeLabel);
    EXPECT_EQ(text(dialog, "paperLab"), QString::fromUtf8(c.paper));
    EXPECT_EQ(text(dialog, "dpiLab"), QString::number(c.dpi));
    for (const char* label : {"xLabel", "yLabel", "wLabel", "hLabel"}) EXPECT_EQ(text(dialog, label), c.unitText);
    EXPECT_EQ(fields(dialog), c.fields);
    EXPECT_EQ(dialog.getUnit(), c.unit == 7 ? 0 : c.unit);
  }
}

TEST(CropDialog, StoredRectangleRoundTripsThroughOk) {
  CutPaperTool dialog(200, "A4", 300, 0);
  QRectF stored(10, 20, 100, 200);
  dialog.setCutRectMM(stored);
  EXPECT_EQ(fields(dialog), QStringList({"10", "20", "100", "200"}));
  dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  expectRect(dialog.getCutRectMM(), 10, 20, 100, 200);
  const QRectF px = dialog.getCutRectPixel();
  EXPECT_NEAR(px.width(), 100 * 200 * 0.03937, 1e-9);

  CutPaperTool cancelled(200, "A4", 300, 0);
  cancelled.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
  EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}

TEST(CropDialog, TypedValuesBeyondTheSheetChangeNothing) {
  CutPaperTool dialog(200, "A4", 300, 0);
  QRectF stored(10, 20, 100, 200);
  dialog.setCutRectMM(stored);
  type(dialog, "startXEdt", "111");  // right of the right edge (110)
  type(dialog, "rectWidth", "201");  // more than the 200 mm right of the left edge
  type(dialog, "startYEdt", "221");  // below the bottom edge (220)
  type(dialog, "rectHeight", "278");  // more than the 277 mm below the top edge
  // Only the stored rectangle is checked, because setText has already put the refused values into
  // the fields.
  expectRect(dialog.getCutRectMM(), 10, 20, 100, 200);

  type(dialog, "startXEdt", "30");  // the right edge stays, so the width changes
  type(dialog, "startYEdt", "25.5");
  // With the right edge at 110 and the bottom at 220, the new size is 110 - 30 = 80 by 220 - 25.5
  // = 194.5.
  expectRect(dialog.getCutRectMM(), 30, 25.5, 80, 194.5);
  type(dialog, "rectHeight", "abc");  // not a number reads 0, and no lower bound applies
  expectRect(dialog.getCutRectMM(), 30, 25.5, 80, 0);
}

TEST(CropDialog, PixelUnitTakesWholeNumbersOnly) {
  CutPaperTool dialog(200, "A4", 300, 2);
  type(dialog, "startXEdt", "100");
  EXPECT_NEAR(dialog.getCutRectPixel().x(), 100, 1e-9);
  type(dialog, "startXEdt", "12.5");
  // 12.5 is not a whole number and reads as 0, so the left edge goes from 100 to 0 and not to 12.
  EXPECT_NEAR(dialog.getCutRectPixel().x(), 0, 1e-9);
  type(dialog, "rectWidth", "787");
  EXPECT_NEAR(dialog.getCutRectPixel().width(), 787, 1e-9);
}

TEST(CropDialog, ResetRestoresTheWholeSheet) {
  CutPaperTool dialog(200, "A4", 300, 0);
  QRectF stored(10, 20, 100, 200);
  dialog.setCutRectMM(stored);
  dialog.findChild<QPushButton*>("pbtn_init")->click();
  EXPECT_EQ(fields(dialog), QStringList({"0", "0", "210", "297"}));
  expectRect(dialog.getCutRectMM(), 0, 0, 210, 297);
}

TEST(CropDialog, UnitChangeRewritesLabelsAndFields) {
  CutPaperTool dialog(200, "A4", 300, 0);
  QRectF stored(10, 20, 100, 200);
  dialog.setCutRectMM(stored);
  auto* unit = dialog.findChild<QComboBox*>("comboBox_2");
  // The combo box index is the unit: 0 millimetres, 1 inches, 2 pixels.
  unit->setCurrentIndex(2);
  EXPECT_EQ(text(dialog, "xLabel"), "px");
  // Left and top to the nearest whole pixel, width and height truncated.
  EXPECT_EQ(fields(dialog), QStringList({"79", "157", "787", "1574"}));
  unit->setCurrentIndex(1);
  EXPECT_EQ(text(dialog, "sizeLabel"), "(8.27 * 11.69)");
  EXPECT_EQ(fields(dialog), QStringList({"0.39", "0.79", "3.94", "7.87"}));
  unit->setCurrentIndex(0);
  // The original numbers return although the fields showed 79 for 78.74 pixels and 0.39 for 0.3937
  // inches on the way, so display rounding must not be fed back into the rectangle.
  EXPECT_EQ(fields(dialog), QStringList({"10", "20", "100", "200"}));
  EXPECT_EQ(dialog.getUnit(), 0);
}

TEST(CropDialog, ResolutionZeroInPixelUnitShowsZerosAndKeepsTheRectangle) {
  CutPaperTool dialog(0, "A4", 300, 2);
  EXPECT_EQ(text(dialog, "sizeLabel"), "(0 * 0)");
  QRectF stored(10, 20, 100, 200);
  dialog.setCutRectMM(stored);
  QRectF px(5, 5, 5, 5);
  // At 0 dpi a pixel value has no length in millimetres, so neither this call nor the typed width
  // may alter the stored rectangle.
  dialog.setCutRectPixel(px);
  type(dialog, "rectWidth", "0");
  EXPECT_EQ(fields(dialog), QStringList({"0", "0", "0", "0"}));
  expectRect(dialog.getCutRectMM(), 10, 20, 100, 200);
}

TEST(CropDialog, FieldsAreDisabledWhileThePointerIsOverTheWidget) {
  CutPaperTool dialog(200, "A4", 300, 0);
  // The events go to the crop widget, not the dialog; its lineEditEnable signal carries false on
  // entering and true on leaving.
  auto* area = dialog.findChild<cutDialog*>("widget");
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(area, &enter);
  for (const char* f : {"startXEdt", "startYEdt", "rectWidth", "rectHeight"})
    EXPECT_FALSE(dialog.findChild<QLineEdit*>(f)->isEnabled()) << f;
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(area, &leave);
  EXPECT_TRUE(dialog.findChild<QLineEdit*>("rectHeight")->isEnabled());
}

}  // namespace
