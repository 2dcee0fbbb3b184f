// About box, tone-curve and crop-area hand-over of the settings dialog, against the simulated scanner.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>

#include "cutpapertool.h"
#include "setpicclrtool.h"
#include "settings_fixture.h"

namespace settings_test {
namespace {

// Compares the shown text exactly, so callers pass the wording the dialog shows in the test's
// language. The first match wins, and null means that no button has this text.
QPushButton* buttonNamed(QWidget* dialog, const QString& text) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
    if (b->text() == text) return b;
  }
  return nullptr;
}

// Presses OK of the first modal dialog of class T that opens while it lives.
template <class T>
class AcceptTool {
 public:
  // Construct it before the click that opens the tool: that click returns only once the modal
  // dialog has closed, and the timer goes on firing inside the dialog's own event loop.
  AcceptTool() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      T* tool = qobject_cast<T*>(QApplication::activeModalWidget());
      // Ticks before the tool is up, or while another modal widget is active, do nothing. After
      // the first hit, done keeps later ticks from pressing OK again.
      if (!tool || done) return;
      done = true;
      auto* buttons = tool->template findChild<QDialogButtonBox*>();
      // The press is queued so that it runs after this timer slot has returned. With the tool as
      // context object, Qt drops the call if the tool is destroyed first.
      QMetaObject::invokeMethod(tool, [buttons] { buttons->button(QDialogButtonBox::Ok)->click(); },
                                Qt::QueuedConnection);
    });
    timer_.start(10);
  }
  // Set when the tool is found, just before OK is queued. Tests assert it after the click to prove
  // that the right dialog opened.
  bool done = false;

 private:
  QTimer timer_;
};

// Private options read by the About box refuse every read.
SANE_Status silentPrivates(SANE_Handle h, SANE_Int option, SANE_Action action, void* value, SANE_Int* info) {
  // Only reads from this option number upwards are refused. Writes and lower options still reach
  // the real driver, so the dialog can fill its rows as usual.
  if (option >= 0x8849 && action == SANE_ACTION_GET_VALUE) return SANE_STATUS_UNSUPPORTED;
  return realApi().sane_control_option_api(h, option, action, value, info);
}

TEST_F(SettingsTest, AboutShowsTheDevicesLines) {
  zt_settingdialog* dialog = openDialog();
  ModalAnswerer answers;
  buttonNamed(dialog, "about...")->click();
  ASSERT_EQ(answers.texts.size(), 1u);
  EXPECT_EQ(answers.titles[0], QString("about WexaScan WS-7160 #1"));
  EXPECT_EQ(answers.texts[0], QString("<p>Device model: WS-7160</p><p>Driver version: 1.0.1.0</p>"
                                      "<p>Firmware number: SIM-1.0.0</p><p>Serial number: WS7160SIM0001</p>"
                                      "<p>Roller count: 7</p><p>History count: 42</p>"
                                      "<p>Initial startup time: 2024-01-02 08:00:00</p>"));
}

TEST_F(SettingsTest, AboutShowsNotSupportedForEveryLineTheDeviceDoesNotAnswer) {
  // A copy with one entry replaced, so the fixture's own table keeps the real function.
  SANEAPI api = api_;
  api.sane_control_option_api = &silentPrivates;
  dialog_ = new zt_settingdialog(nullptr, handle_, &api, false, kDeviceName, cfg_, nullptr, nullptr, nullptr);
  dialog_->show();
  ModalAnswerer answers;
  buttonNamed(dialog_, "about...")->click();
  ASSERT_EQ(answers.texts.size(), 1u);
  // One for each line of the box: model, driver version, firmware, serial number, roller count,
  // history count and startup time.
  EXPECT_EQ(answers.texts[0].count("Not supported"), 7);
}

TEST_F(SettingsTest, ToneCurveOkWritesTheWholeRecordWithItsHeader) {
  // A record whose header carries device bits: low byte 0xA5, high half set, bytes 9-11 marked; every
  // colour curve with two key points on identity tables.
  std::vector<unsigned char> record(SANE_CUSTOM_GAMMA_SIZE);
  // Starts from the device's own record, so bytes not set below, such as the gray count in byte 4,
  // keep values that can be compared afterwards.
  api_.sane_control_option_api(handle_, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_GET_VALUE, record.data(), nullptr);
  record[0] = 0xA5;
  record[1] = 0x00;
  record[2] = 0xFF;
  record[3] = 0xFF;
  for (int c = 5; c <= 8; ++c) record[c] = 2;
  record[9] = 0x11;
  record[10] = 0x22;
  record[11] = 0x33;
  // Each curve k owns four bytes from 12 + 4 * k, of which the first two are set; for k = 4 these
  // are bytes 28 and 29.
  for (int k = 0; k < 5; ++k) {
    record[12 + 4 * k] = 0;
    record[13 + 4 * k] = 255;
  }
  api_.sane_control_option_api(handle_, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_SET_VALUE, record.data(), nullptr);
  ASSERT_EQ(setWord("is-custom-gamma", 1), SANE_STATUS_GOOD);

  zt_settingdialog* dialog = openDialog();
  QPushButton* gamma = buttonNamed(dialog, "custom tone curve");
  ASSERT_NE(gamma, nullptr);
  EXPECT_TRUE(gamma->isEnabled());
  // Drops what was recorded up to here, so the custom-gamma write found below can only come from
  // pressing OK.
  clearRecords();
  AcceptTool<setPicClrTool> accept;
  gamma->click();
  ASSERT_TRUE(accept.done);

  std::vector<unsigned char> written(SANE_CUSTOM_GAMMA_SIZE);
  api_.sane_control_option_api(handle_, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_GET_VALUE, written.data(), nullptr);
  EXPECT_EQ(written[0], 0xA5);                        // bits 0-7 as read
  EXPECT_EQ(written[1], 0x00);                        // preset 0, channel 0
  EXPECT_EQ(written[2] | (written[3] << 8), 0);       // bits 16-31 written as 0
  EXPECT_EQ(written[4], record[4]);                   // gray curve untouched in colour mode
  for (int c = 5; c <= 8; ++c) EXPECT_EQ(written[c], 2) << c;
  EXPECT_EQ(written[9], 0x11);
  EXPECT_EQ(written[10], 0x22);
  EXPECT_EQ(written[11], 0x33);
  for (int k = 1; k < 5; ++k) {
    EXPECT_EQ(written[12 + 4 * k], 0);
    EXPECT_EQ(written[13 + 4 * k], 255);
  }
  // Four tables of 256 entries lie back to back from byte 288, and each must still map a value to
  // itself: i = 300 is entry 44 of the second table and holds 44.
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(written[288 + i], i % 256) << i;
  bool sent = false;
  for (const QJsonValue& v : recordedSets()) {
    const QJsonObject set = v.toObject();
    if (set["option"].toString() != "custom-gamma") continue;
    sent = true;
    // The record is logged as text with two characters per byte, so this length proves that the
    // whole record was sent and not just the changed part.
    EXPECT_EQ(set["value"].toString().size(), 2 * SANE_CUSTOM_GAMMA_SIZE);
  }
  EXPECT_TRUE(sent);
}

TEST_F(SettingsTest, CropOkWritesTheFourCornersInFixedPoint) {
  ASSERT_EQ(setWord("is-custom-area", 1), SANE_STATUS_GOOD);
  // Lengths are fixed-point words with 16 fraction bits: 10 becomes 10 * 65536 = 655360, the value
  // expected back at the end.
  ASSERT_EQ(setWord("tl-x", 10 * 65536), SANE_STATUS_GOOD);
  ASSERT_EQ(setWord("tl-y", 20 * 65536), SANE_STATUS_GOOD);
  ASSERT_EQ(setWord("br-x", 110 * 65536), SANE_STATUS_GOOD);
  ASSERT_EQ(setWord("br-y", 220 * 65536), SANE_STATUS_GOOD);
  zt_settingdialog* dialog = openDialog();
  QPushButton* crop = buttonNamed(dialog, "regional crop");
  ASSERT_NE(crop, nullptr);
  EXPECT_TRUE(crop->isEnabled());
  // The edges are first moved elsewhere, so that the writes of the crop dialog show in the device.
  ASSERT_EQ(setWord("tl-x", 0), SANE_STATUS_GOOD);
  // The dialog is already open and loaded 10 and 220 for these two edges. Getting those back, and
  // not 0 and 297, shows that the tool works from the dialog's values.
  ASSERT_EQ(setWord("br-y", 297 * 65536), SANE_STATUS_GOOD);
  clearRecords();
  AcceptTool<CutPaperTool> accept;
  crop->click();
  ASSERT_TRUE(accept.done);
  // Compares the whole list, so a missing, repeated, extra or reordered write fails.
  EXPECT_EQ(setOptionNames(), (std::vector<std::string>{"tl-x", "tl-y", "br-x", "br-y"}));
  EXPECT_EQ(getWord("tl-x"), 655360);
  EXPECT_EQ(getWord("tl-y"), 1310720);
  EXPECT_EQ(getWord("br-x"), 110 * 65536);
  EXPECT_EQ(getWord("br-y"), 220 * 65536);
}

}  // namespace
}  // namespace settings_test
