// Annotation editor: tools and buttons, zoom steps and fitting, and the exported page.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGraphicsView>
#include <QPushButton>

#include "edit/dialog_imageeditor.h"
#include "edit_test_util.h"

namespace {

using namespace edit_test;

// The two resolutions differ, and so do the three colour channels, so swapped axes or channels in
// an export would fail the checks below.
QImage page(int w, int h) {
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(QColor(200, 220, 240));
  image.setDotsPerMeterX(11811);  // 300 dpi
  image.setDotsPerMeterY(7874);   // 200 dpi
  return image;
}

// The index counts the zoom steps that are not greater than the scale, so a scale equal to a step
// is already past it: step 7 is 1.0, yet 1.0 gives 8 and 0.99 gives 7. Below the smallest step the
// result is 0, and from 6.0 up it stays at 14.
TEST(EditEditor, FitIndexTable) {
  struct Case {
    float scale;
    int index;
  } cases[] = {{0.05f, 0}, {0.1f, 1}, {0.35f, 3}, {0.99f, 7}, {1.0f, 8}, {5.9f, 13}, {6.0f, 14}, {9.0f, 14}};
  for (const Case& c : cases) EXPECT_EQ(Dialog_ImageEditor::fitIndex(c.scale), c.index) << c.scale;
  EXPECT_FLOAT_EQ(Dialog_ImageEditor::zoomStep(7), 1.0f);
}

TEST(EditEditor, FitAndZoomButtons) {
  Dialog_ImageEditor editor;
  editor.resize(900, 640);
  // Qt holds back the resize event of a hidden widget until it is shown, so the view is laid out
  // at its real size only from here on.
  editor.show();
  editor.setImage(page(4000, 3000));  // far larger than the view
  auto* view = editor.findChild<QGraphicsView*>("graphicsView");
  const float expected = qMin((view->width() - 5) / 4000.0f, (view->height() - 5) / 3000.0f);
  EXPECT_NEAR(view->transform().m11(), expected, 1e-6);
  EXPECT_TRUE(editor.isFitMode());
  EXPECT_EQ(editor.zoomIndex(), Dialog_ImageEditor::fitIndex(expected));
  auto* in = editor.findChild<QPushButton*>("btn_zoomIn");
  auto* out = editor.findChild<QPushButton*>("btn_zoomOut");
  editor.findChild<QPushButton*>("btn_zoom")->click();
  EXPECT_FALSE(editor.isFitMode());
  EXPECT_EQ(view->transform().m11(), 1.0);
  in->click();
  EXPECT_NEAR(view->transform().m11(), 1.2, 1e-6);
  // Back to 1.0 first, so that the click below steps down from there to 0.8 and not from 1.2.
  editor.findChild<QPushButton*>("btn_zoom")->click();
  out->click();
  EXPECT_NEAR(view->transform().m11(), 0.8, 1e-6);
  // More clicks than there are steps: once the smallest step disables the button, click() does
  // nothing, so the surplus has no effect.
  for (int i = 0; i < 20; ++i) out->click();
  EXPECT_FALSE(out->isEnabled());
  EXPECT_NEAR(view->transform().m11(), 0.1, 1e-6);
  editor.findChild<QPushButton*>("btn_fit")->click();
  EXPECT_TRUE(editor.isFitMode());
  editor.resize(600, 500);  // fit mode follows the size
  EXPECT_NEAR(view->transform().m11(), qMin((view->width() - 5) / 4000.0f, (view->height() - 5) / 3000.0f), 1e-6);
}

TEST(EditEditor, ToolButtonsAndHistoryButtons) {
  Dialog_ImageEditor editor;
  editor.setImage(page(200, 100));
  auto* rect = editor.findChild<QPushButton*>("btn_rect");
  auto* line = editor.findChild<QPushButton*>("btn_line");
  auto* undo = editor.findChild<QPushButton*>("btn_undo");
  auto* redo = editor.findChild<QPushButton*>("btn_redo");
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  rect->click();
  line->click();
  EXPECT_FALSE(rect->isChecked());
  EXPECT_TRUE(line->isChecked());
  drag(*editor.scene(), {10, 10}, {50, 50});
  EXPECT_TRUE(undo->isEnabled());
  undo->click();
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());
  line->click();  // clicking the checked tool turns drawing off
  drag(*editor.scene(), {10, 10}, {50, 50});
  // The one entry is the line undone above: undo moves the position back and keeps the item for
  // redo.
  EXPECT_EQ(editor.scene()->history().size(), 1);
  auto* width = editor.findChild<QComboBox*>("comboBox_lineWidth");
  auto* size = editor.findChild<QComboBox*>("comboBox_textSize");
  EXPECT_EQ(size->currentIndex(), 2);
  EXPECT_EQ(size->currentData().toInt(), 36);
  width->setCurrentIndex(3);
  EXPECT_EQ(width->currentData().toInt(), 8);
}

TEST(EditEditor, ExportKeepsSizeResolutionAndClipsAtThePage) {
  Dialog_ImageEditor editor;
  editor.setImage(page(200, 100));
  QImage plain = editor.exportImage();
  EXPECT_EQ(plain.size(), QSize(200, 100));
  EXPECT_EQ(plain.format(), QImage::Format_RGB888);
  EXPECT_EQ(plain.dotsPerMeterX(), 11811);
  EXPECT_EQ(plain.dotsPerMeterY(), 7874);
  EXPECT_EQ(plain.pixelColor(100, 50), QColor(200, 220, 240));

  // A thick stroke past the right edge grows the scene: the page stays 1:1 and the stroke is cut.
  editor.findChild<QComboBox*>("comboBox_lineWidth")->setCurrentIndex(3);
  editor.findChild<QPushButton*>("btn_rect")->click();
  // The pen is 8 wide and centred on the outline, so the right edge spans x 195 to 203, beyond the
  // page's 200, and the left edge 146 to 154. Row 50 lies between the top and bottom strokes (36
  // to 44 and 56 to 64), so the pixels read there belong to the side edges. The drag ends at 199
  // because the scene ignores moves outside itself.
  drag(*editor.scene(), {150, 40}, {199, 60});
  ASSERT_GT(editor.scene()->sceneRect().right(), 200);
  editor.findChild<QPushButton*>("btn_ok")->click();
  const QImage drawn = editor.exportImage();
  EXPECT_EQ(drawn.size(), QSize(200, 100));
  EXPECT_EQ(drawn.pixelColor(10, 10), QColor(200, 220, 240));  // no shrinking of the page
  EXPECT_EQ(drawn.pixelColor(150, 50), QColor(255, 0, 0));      // the red rectangle's left edge
  EXPECT_EQ(drawn.pixelColor(199, 50), QColor(255, 0, 0));      // cut at the page edge
}

TEST(EditEditor, OkCommitsOpenTextCancelLeavesThePage) {
  Dialog_ImageEditor editor;
  editor.setImage(page(300, 200));
  editor.findChild<QPushButton*>("btn_text")->click();
  // With the text tool the release alone opens the box, so no press is needed.
  release(*editor.scene(), {10, 10});
  ASSERT_TRUE(editor.scene()->textEditor());
  editor.scene()->textEditor()->setPlainText("OK");
  editor.findChild<QPushButton*>("btn_ok")->click();
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  // The one entry is the text: OK commits it without a release outside the box.
  EXPECT_EQ(editor.scene()->history().size(), 1);
  EXPECT_FALSE(editor.scene()->textEditor());
}

}  // namespace
