// Tone-curve dialog: preset tables, gray mode, indices from the caller, table lengths, Cancel,
// and the key points of the device's custom gamma record.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qt_print.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include "custom_gamma.h"
#include "setpicclrtool.h"
#include "widget.h"

namespace {

using Keys = QList<QPoint>;
// The straight line from (0, 0) to (255, 255), which the tests below expect for every channel that
// is untouched or reset.
const Keys kIdentity = {{0, 0}, {255, 255}};

// The table holds four blocks of 256 bytes in the order master, red, green, blue. The size must be
// exactly 1024, because getRGBTable throws for the other lengths tried below.
std::vector<unsigned char> rgbTable(setPicClrTool& dialog) {
  std::vector<unsigned char> table(1024);
  dialog.getRGBTable(table.data(), table.size());
  return table;
}

// The lookup goes by object name and gives null when no child has it, so renaming the combo boxes
// in the dialog breaks these tests.
QComboBox* presetBox(setPicClrTool& d) { return d.findChild<QComboBox*>("comboBox"); }
QComboBox* channelBox(setPicClrTool& d) { return d.findChild<QComboBox*>("colorSetCmb"); }

// An entry counts as offered when it is both enabled and selectable. The flags live in the item
// model behind the box, and the cast needs that to be a QStandardItemModel, which is what
// QComboBox uses by default.
bool itemEnabled(QComboBox* box, int index) {
  auto* model = qobject_cast<QStandardItemModel*>(box->model());
  return model->item(index)->isEnabled() && model->item(index)->isSelectable();
}

TEST(ToneDialog, PresetsGiveTheDeviceTables) {
  struct Case {
    int preset;
    // block (0 master, 1 red, 2 green, 3 blue) -> input level -> output level
    std::map<int, std::map<int, int>> expected;
  };
  const std::vector<Case> cases = {
      {0, {{0, {{0, 0}, {100, 100}, {255, 255}}}, {1, {{100, 100}}}, {2, {{100, 100}}}, {3, {{100, 100}}}}},
      {1, {{0, {{0, 255}, {1, 254}, {100, 155}, {255, 0}}}, {1, {{0, 0}, {100, 100}}}, {2, {{100, 100}}},
           {3, {{255, 255}}}}},
      {2, {{0, {{0, 0}, {119, 119}, {255, 255}}},
           {1, {{0, 255}, {33, 255}, {34, 253}, {119, 127}, {185, 0}, {255, 0}}},
           {2, {{0, 255}, {77, 127}, {132, 0}}},
           {3, {{0, 255}, {60, 127}, {108, 0}}}}},
      {3, {{0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {64, 42}, {130, 101}, {255, 255}}},
           {1, {{130, 130}}}}},
      {4, {{0, {{103, 125}, {255, 255}}}, {3, {{103, 103}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "preset " << c.preset);
    // A new dialog per case keeps the key lists of one preset from reaching the next.
    setPicClrTool dialog(0);
    dialog.setRgbAndColorType(c.preset, 0);
    EXPECT_EQ(dialog.getRgbAndColorType(), QVector<int>({c.preset, 0}));
    const std::vector<unsigned char> table = rgbTable(dialog);
    for (const auto& [block, levels] : c.expected) {
      for (const auto& [x, y] : levels) {
        // Block and level form one offset: red level 119 is byte 256 * 1 + 119 = 375, which preset
        // 2 sets to 127.
        EXPECT_EQ(table[256 * block + x], y) << "block " << block << " x " << x;
      }
    }
    // Preset 1 inverts the master block alone. The colour blocks must stay at the identity at
    // every level, or the inversion would be applied to them as well.
    if (c.preset == 1) {
      for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(table[i], 255 - i);
        ASSERT_EQ(table[256 + i], i);
        ASSERT_EQ(table[512 + i], i);
        ASSERT_EQ(table[768 + i], i);
      }
    }
  }
}

TEST(ToneDialog, KeyTableComesBackInDeviceBlockOrder) {
  setPicClrTool dialog(0);
  QVector<Keys> in = {{{0, 255}, {255, 0}}, {{0, 0}, {200, 128}}, {{0, 10}, {255, 255}}, {{10, 0}, {245, 255}}};
  dialog.setRGBKeyTable(in);
  // The lists go in before the indices, since a preset other than 0 overwrites them, as the second
  // half of this test shows.
  dialog.setRgbAndColorType(0, 3);  // preset 0 keeps the lists handed in
  EXPECT_EQ(dialog.getRGBKeyTable(), in);
  const std::vector<unsigned char> table = rgbTable(dialog);
  EXPECT_EQ(table[0], 255);        // master
  // Red ends at (200, 128), so every level right of 200 stays at 128.
  EXPECT_EQ(table[256 + 255], 128);  // red, flat right of its end point
  EXPECT_EQ(table[512 + 0], 10);   // green
  EXPECT_EQ(table[768 + 5], 0);    // blue, flat left of its end point
  EXPECT_EQ(channelBox(dialog)->currentIndex(), 3);

  // A stored preset other than 0 replaces the lists handed in just before.
  setPicClrTool presetDialog(0);
  presetDialog.setRGBKeyTable(in);
  presetDialog.setRgbAndColorType(3, 0);
  // Preset 3 puts its curve on the master channel and returns red, index 1 of the list, to the
  // identity.
  EXPECT_EQ(presetDialog.getRGBKeyTable()[1], kIdentity);
  EXPECT_EQ(presetDialog.getRgbKeyPoint(), Keys({{0, 0}, {255, 255}, {130, 101}}));
}

TEST(ToneDialog, IndicesFromTheCallerAreCheckedPerMode) {
  struct Case {
    int grayMode;
    int preset;
    int channel;
    // The preset and channel that the dialog reports afterwards. Each index is judged on its own:
    // with -1 and 4 the preset is ignored and stays 0, while the channel is still taken.
    QVector<int> expected;
  };
  const std::vector<Case> cases = {
      {0, 4, 2, {4, 2}},
      {0, 0, 1, {0, 0}},   // gray is not a channel of a colour image
      {0, 5, 9, {0, 0}},   // out of range: ignored
      {0, -1, 4, {0, 4}},
      {1, 2, 0, {0, 1}},   // colour negative and colour channels mean nothing for gray
      {1, 3, 4, {3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.grayMode << " " << c.preset << " " << c.channel);
    setPicClrTool dialog(c.grayMode);
    dialog.setRgbAndColorType(c.preset, c.channel);
    EXPECT_EQ(dialog.getRgbAndColorType(), c.expected);
  }
}

TEST(ToneDialog, GrayDialogOffersOnlyGrayAndKeepsItsCurveThroughPresets) {
  setPicClrTool gray(1);
  // Index 1 is the gray channel, preselected here because it is the one entry a gray dialog
  // offers.
  EXPECT_EQ(channelBox(gray)->currentIndex(), 1);
  EXPECT_TRUE(itemEnabled(channelBox(gray), 1));
  for (int i : {0, 2, 3, 4}) EXPECT_FALSE(itemEnabled(channelBox(gray), i)) << i;
  EXPECT_FALSE(itemEnabled(presetBox(gray), 2));
  EXPECT_TRUE(itemEnabled(presetBox(gray), 1));

  Keys keys = {{0, 255}, {255, 0}};
  gray.setGrayKeyTable(keys);
  EXPECT_EQ(gray.getGrayKeyTable(), keys);
  unsigned char table[256];
  gray.getGrayTable(table, 256);
  EXPECT_EQ(table[0], 255);
  // Any preset starts from the identity, and presets never touch the gray curve.
  gray.setRgbAndColorType(1, 0);
  gray.getGrayTable(table, 256);
  // The identity rules out two other outcomes: a gray curve still holding the negative loaded
  // above and one inverted by preset 1 would both have 255 at level 0.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(table[i], i);

  setPicClrTool colour(0);
  EXPECT_FALSE(itemEnabled(channelBox(colour), 1));
  EXPECT_TRUE(itemEnabled(presetBox(colour), 2));
}

TEST(ToneDialog, WrongTableLengthsThrowAndLeaveTheBufferAlone) {
  setPicClrTool dialog(0);
  unsigned char buffer[1024];
  // A known filler in the whole buffer lets the last loop detect even a partial write before the
  // exception.
  std::memset(buffer, 0x5A, sizeof buffer);
  try {
    dialog.getGrayTable(buffer, 255);
    FAIL() << "no exception";
  } catch (const char* text) {
    EXPECT_STREQ(text, "length is not 256.");
  }
  try {
    dialog.getRGBTable(buffer, 1023);
    FAIL() << "no exception";
  } catch (const char* text) {
    EXPECT_STREQ(text, "length is not 1024.");
  }
  // A null buffer is refused even though the length is right.
  EXPECT_THROW(dialog.getRGBTable(nullptr, 1024), const char*);
  for (unsigned char b : buffer) ASSERT_EQ(b, 0x5A);
}

TEST(ToneDialog, CancelResetsEveryChannelToTheIdentity) {
  setPicClrTool dialog(0);
  dialog.setRgbAndColorType(2, 0);
  // Red must differ from the identity first, otherwise the check after Cancel would prove nothing.
  ASSERT_NE(dialog.getRedKeyPoint(), kIdentity);
  dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  for (const Keys& keys : dialog.getRGBKeyTable()) EXPECT_EQ(keys, kIdentity);
  EXPECT_EQ(dialog.getGrayKeyTable(), kIdentity);
}

// Mouse script on the dialog's editor: the edits follow the selected point.
class ToneDialogMouse : public ::testing::Test {
protected:
  void SetUp() override {
    // The dialog must be shown and exposed before a test starts, because pixelOf works with the
    // sizes the layout gives the plot and its margins.
    dialog_.resize(400, 500);
    dialog_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
    // The editor contains a child that is also called "widget". The search for type Widget from
    // the dialog finds the editor, while the search inside the editor in pixelOf finds the left
    // margin.
    editor_ = dialog_.findChild<Widget*>("widget");
    input_ = dialog_.findChild<QLineEdit*>("inputEdt");
    output_ = dialog_.findChild<QLineEdit*>("outputEdt");
    ASSERT_TRUE(editor_ && input_ && output_);
  }
  // Finds a pixel for a curve level by trying pixels with the pixel-to-level formula, which has to
  // agree with the editor's own. Inverting the formula directly would risk landing one level off
  // through integer division. If several pixels share a level, the first one met is returned; if
  // the plot is too small to show the level, the result is (-1, -1).
  QPoint pixelOf(QPoint level) const {
    auto* left = editor_->findChild<QWidget*>("widget");
    auto* plot = editor_->findChild<QWidget*>("table");
    auto* bottom = editor_->findChild<QWidget*>("widget_2");
    const int h = editor_->height();
    for (int px = 0; px < editor_->width(); ++px) {
      if (((px - left->width()) * 258) / plot->width() != level.x()) continue;
      for (int py = h - 1; py >= 0; --py) {
        // Levels grow upwards and pixel rows downwards, so the distance is counted from the lower
        // edge, less the bottom margin.
        if (((h - py - bottom->height()) * 258) / plot->height() == level.y()) return QPoint(px, py);
      }
    }
    return QPoint(-1, -1);
  }

  setPicClrTool dialog_{0};
  // These three are children of the dialog, which owns and deletes them.
  Widget* editor_ = nullptr;
  QLineEdit* input_ = nullptr;
  QLineEdit* output_ = nullptr;
};

TEST_F(ToneDialogMouse, PressSelectsAndFillsTheEditsAndEmptyOutputMeansZero) {
  // The edits stay disabled until a point is selected.
  EXPECT_FALSE(input_->isEnabled());
  const QPoint at = pixelOf({128, 128});
  ASSERT_GE(at.x(), 0);
  QTest::mousePress(editor_, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(editor_, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_TRUE(input_->isEnabled());
  EXPECT_EQ(input_->text(), "128");
  EXPECT_EQ(output_->text(), "128");
  output_->clear();
  // repaint() paints at once instead of queueing the event, so the key list is read after
  // painting. The pressed point was appended behind the two end points, and its output is now 0.
  editor_->repaint();
  EXPECT_EQ(dialog_.getRgbKeyPoint(), Keys({{0, 0}, {255, 255}, {128, 0}}));
}

TEST_F(ToneDialogMouse, DraggingAPresetCurveStartsOverUnderCustom) {
  dialog_.setRgbAndColorType(3, 0);
  ASSERT_EQ(presetBox(dialog_)->currentIndex(), 3);
  // Painting at once brings the preset curve to the screen before the press that has to hit it.
  editor_->repaint();
  // The "darker" curve passes (130, 101), its inner key point.
  const QPoint at = pixelOf({130, 101});
  QTest::mousePress(editor_, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseMove(editor_, pixelOf({140, 90}));
  QTest::mouseRelease(editor_, Qt::LeftButton, Qt::NoModifier, pixelOf({140, 90}));
  editor_->repaint();
  EXPECT_EQ(presetBox(dialog_)->currentIndex(), 0);
  // The drag does not carry the preset's inner point over to (140, 90): the list falls back to the
  // two end points.
  EXPECT_EQ(dialog_.getRgbKeyPoint(), kIdentity);
  EXPECT_FALSE(input_->isEnabled());  // selection dropped
  EXPECT_EQ(rgbTable(dialog_)[130], 130);
}

TEST(CustomGammaRecord, KeyPointCountsAreClampedToFour) {
  std::vector<unsigned char> record(custom_gamma::kRecordSize, 0);
  // The curve is a falling line because the record stores just the x of each key point. The y is
  // read from the table, so x = 40 must come back as 215 and x = 90 as 165.
  for (int i = 0; i < 256; ++i) record[custom_gamma::tableOffset(custom_gamma::kRgbCurve) + i] = 255 - i;
  record[5] = 6;  // RGB count as a device might hold it
  const unsigned char xs[] = {0, 255, 40, 90};
  // The x bytes of the RGB points occupy 16 to 19 and those of red begin at 20. A count of 6 taken
  // literally would run into red.
  std::memcpy(record.data() + 16, xs, 4);
  record[20] = 77;  // first red x: must not be read as a fifth RGB point
  const Keys keys = custom_gamma::readKeyPoints(record.data(), record.size(), custom_gamma::kRgbCurve);
  EXPECT_EQ(keys, Keys({{0, 255}, {255, 0}, {40, 215}, {90, 165}}));

  // Six points are stored as four with their first four x values; x outside 0..255 is limited.
  const Keys six = {{0, 0}, {300, 255}, {-5, 10}, {100, 100}, {150, 150}, {200, 200}};
  // The stored x values become 0, 255, 0 and 100, as 300 is limited to 255 and -5 to 0. The gray
  // count lies in byte 4 and its x values in bytes 12 to 15.
  ASSERT_TRUE(custom_gamma::writeKeyPoints(record.data(), record.size(), custom_gamma::kGrayCurve, six));
  EXPECT_EQ(record[4], 4);
  EXPECT_EQ(record[12], 0);
  EXPECT_EQ(record[13], 255);
  EXPECT_EQ(record[14], 0);
  EXPECT_EQ(record[15], 100);
  EXPECT_EQ(record[17], 255);  // the RGB x bytes that follow are untouched

  // A short record gives nothing and takes nothing.
  EXPECT_TRUE(custom_gamma::readKeyPoints(record.data(), 1311, custom_gamma::kRgbCurve).isEmpty());
  EXPECT_FALSE(custom_gamma::writeKeyPoints(record.data(), 1311, custom_gamma::kRgbCurve, six));
}

TEST(CustomGammaRecord, IndicesKeepTheDeviceByte) {
  // Filling with 0xFF shows which bytes are written: byte 0 must keep its value, while bytes 2 and
  // 3 are cleared.
  std::vector<unsigned char> record(custom_gamma::kRecordSize, 0xFF);
  ASSERT_TRUE(custom_gamma::writeIndices(record.data(), record.size(), 3, 4));
  EXPECT_EQ(record[0], 0xFF);
  EXPECT_EQ(record[1], 0x43);  // (4 * 16 + 3)
  EXPECT_EQ(record[2], 0);
  EXPECT_EQ(record[3], 0);
  // Starting from -1 proves that both outputs were really set.
  int preset = -1, channel = -1;
  ASSERT_TRUE(custom_gamma::readIndices(record.data(), record.size(), &preset, &channel));
  EXPECT_EQ(preset, 3);
  EXPECT_EQ(channel, 4);
  // Four bytes are refused, although the indices themselves lie within them.
  EXPECT_FALSE(custom_gamma::readIndices(record.data(), 4, &preset, &channel));
}

}  // namespace
