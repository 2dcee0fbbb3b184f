// The tools' texts in the four languages, and screenshots of both dialogs for a visual check.
// With WEXA_SCREENSHOT_DIR set, the test writes tone_<lang>.png and crop_<lang>.png there.
#include <vector>

#include <gtest/gtest.h>

#include "qt_print.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include "cutpapertool.h"
#include "setpicclrtool.h"

namespace {

struct LanguageCase {
  // Goes into the name of the translation file, as in tools_zh_CN.qm.
  const char* lang;
  QString toneTitle;
  QString cropTitle;
  QString darkerPreset;
  QString resetSelection;
};

// Installs one language for the length of a scope. QApplication keeps a pointer to the translator
// and does not own it, so the destructor must remove it before the member dies. Declare the object
// before the dialogs: their texts are looked up while they are built, and they are then destroyed
// before the language goes away.
class Translated {
public:
  explicit Translated(const char* lang) {
    loaded_ = translator_.load(QStringLiteral(TWAINUI_TOOLS_QM_DIR "/tools_%1.qm").arg(lang));
    // Nothing is installed when loading fails, so callers must check loaded(); otherwise the
    // dialogs would show their source texts.
    if (loaded_) QApplication::installTranslator(&translator_);
  }
  ~Translated() { QApplication::removeTranslator(&translator_); }
  bool loaded() const { return loaded_; }

private:
  QTranslator translator_;
  bool loaded_ = false;
};

// The list is built on the first call and then shared, which keeps the QString construction out of
// static initialisation.
const std::vector<LanguageCase>& languages() {
  static const std::vector<LanguageCase> cases = {
      {"zh_CN", QString::fromUtf8("自定义色调曲线"), QString::fromUtf8("自定义扫描区域"),
       QString::fromUtf8("较暗（RGB）"), QString::fromUtf8("初始化选择区域")},
      {"zh_TW", QString::fromUtf8("自訂色調曲線"), QString::fromUtf8("自訂掃描區域"), QString::fromUtf8("較暗（RGB）"),
       QString::fromUtf8("初始化選擇區域")},
      {"zh_VN", QString::fromUtf8("Đường cong tông màu tùy chỉnh"), QString::fromUtf8("Vùng quét tùy chỉnh"),
       QString::fromUtf8("Tối hơn (RGB)"), QString::fromUtf8("Đặt lại vùng")},
      {"zh_EN", "Custom Tone Curve", "Custom Scan Area", "Darker (RGB)", "Reset Selection"},
  };
  return cases;
}

TEST(ToolsTranslation, BothDialogsSpeakEveryLanguage) {
  for (const LanguageCase& c : languages()) {
    SCOPED_TRACE(c.lang);
    Translated translated(c.lang);
    ASSERT_TRUE(translated.loaded());
    setPicClrTool tone(0);
    EXPECT_EQ(tone.windowTitle(), c.toneTitle);
    // Entry 3 is the "darker" preset, the same index that setRgbAndColorType takes.
    EXPECT_EQ(tone.findChild<QComboBox*>("comboBox")->itemText(3), c.darkerPreset);
    CutPaperTool crop(200, "A4", 300, 0);
    EXPECT_EQ(crop.windowTitle(), c.cropTitle);
    EXPECT_EQ(crop.findChild<QPushButton*>("pbtn_init")->text(), c.resetSelection);
    // Numbers and units are the same everywhere.
    EXPECT_EQ(crop.findChild<QLabel*>("xLabel")->text(), "mm");
  }
}

// Returns a null image when the window does not appear in time, which callers have to test for.
// Pending events are handled before the grab so that outstanding layout and paint work is in the
// picture.
QImage shoot(QWidget& dialog) {
  dialog.show();
  if (!QTest::qWaitForWindowExposed(&dialog)) return QImage();
  QApplication::processEvents();
  return dialog.grab().toImage();
}

TEST(ToolsScreenshot, BothDialogsInEveryLanguage) {
  const QByteArray folder = qgetenv("WEXA_SCREENSHOT_DIR");
  // With the variable unset or empty the dialogs are still built, shown and measured in every
  // language, but no file is written and no CJK font is required.
  if (!folder.isEmpty()) {
    // A picture without CJK glyphs would show boxes: say so instead of writing it.
    ASSERT_FALSE(QFontDatabase().families(QFontDatabase::SimplifiedChinese).isEmpty())
        << "no CJK font installed (fonts-noto-cjk)";
    ASSERT_TRUE(QDir().mkpath(QString::fromLocal8Bit(folder)));
  }
  for (const char* lang : {"zh_CN", "zh_TW", "zh_VN", "zh_EN"}) {
    SCOPED_TRACE(lang);
    Translated translated(lang);
    ASSERT_TRUE(translated.loaded());

    setPicClrTool tone(0);
    // Preset 3 gives the picture a bent curve instead of the plain diagonal.
    tone.setRgbAndColorType(3, 0);
    const QImage toneShot = shoot(tone);
    ASSERT_FALSE(toneShot.isNull());
    EXPECT_GE(toneShot.width(), 259);

    CutPaperTool crop(200, "A4", 300, 0);
    QRectF stored(10, 20, 100, 200);
    crop.setCutRectMM(stored);
    const QImage cropShot = shoot(crop);
    ASSERT_FALSE(cropShot.isNull());
    EXPECT_EQ(cropShot.width(), 344);

    if (!folder.isEmpty()) {
      const QString dir = QString::fromLocal8Bit(folder);
      // save() reports failure through its result alone. EXPECT lets the second picture be tried
      // even if the first cannot be written.
      EXPECT_TRUE(toneShot.save(QStringLiteral("%1/tone_%2.png").arg(dir, lang)));
      EXPECT_TRUE(cropShot.save(QStringLiteral("%1/crop_%2.png").arg(dir, lang)));
    }
  }
}

}  // namespace
