// config.ini helpers (folder, defaults, typed values, long texts) and the path and text helpers.
#include <gtest/gtest.h>

#include "app_test_sandbox.h"
#include "frame/app_cfg.h"
#include "frame/app_string.h"

namespace {

// Checks the config.ini helpers against a real file in the sandbox, and the path and text helpers
// on plain values. The configuration cases share that one file: the fixture deletes it before each
// test, which then fills it through saveCfgValue or writeFile and reads it back through
// getCfgValue or readFile. The path and text cases touch no file, so they run without the fixture.
std::string cfgFile() { return app_test::sandboxFolder() + "data/Cfg/config.ini"; }

class AppConfigIni : public ::testing::Test {
 protected:
  // Removing a file that does not exist merely fails, and the result is ignored, so the first test
  // needs no special case.
  void SetUp() override { std::remove(cfgFile().c_str()); }
};

TEST_F(AppConfigIni, LivesInTheConfigurationFolderAndStartsFromDefaults) {
  EXPECT_EQ(getCfgFilePath().toStdString(), cfgFile());
  EXPECT_EQ(getCfgValue("global", "language", QString("chinese")), "chinese");
  EXPECT_EQ(getCfgValue("global", "count", 3), 3);
  EXPECT_TRUE(getCfgValue("global", "flag", true));
  EXPECT_EQ(app_test::readFile(cfgFile()), "");  // reads create nothing
}

TEST_F(AppConfigIni, WritesSectionsAndKeysInOrderOfFirstUse) {
  saveCfgValue("global", "language", QString::fromUtf8("中文"));
  saveCfgValue("save", "autoSave", true);
  saveCfgValue("global", "count", -7);
  // Saving a key again replaces its value in place: language stays ahead of count although it is
  // written last.
  saveCfgValue("global", "language", QString("english"));
  EXPECT_EQ(app_test::readFile(cfgFile()), "[global]\nlanguage=english\ncount=-7\n[save]\nautoSave=1\n");
  EXPECT_EQ(getCfgValue("global", "language", QString()), "english");
  EXPECT_EQ(getCfgValue("global", "count", 0), -7);
  EXPECT_TRUE(getCfgValue("save", "autoSave", false));
}

TEST_F(AppConfigIni, TypedReadsOfStoredTexts) {
  // A flag is true only for numbers above zero, so -1 reads as false. A text without digits reads
  // as 0, not as the default, and the line starting with ';' is a comment, so c counts as missing.
  app_test::writeFile(cfgFile(), "[s]\nneg=-1\nzero=0\ntwo=2\nword=abc\nbig=12345678\n; c=9\n");
  struct Case {
    const char* key;
    int asInt;
    bool asFlag;
  } cases[] = {{"neg", -1, false}, {"zero", 0, false}, {"two", 2, true},
               {"word", 0, false}, {"big", 12345678, true}, {"c", 5, true}};
  // The default 5 equals none of the stored numbers, so a read that wrongly fell back to it would
  // show.
  for (const Case& c : cases) {
    EXPECT_EQ(getCfgValue("s", c.key, 5), c.asInt) << c.key;
    EXPECT_EQ(getCfgValue("s", c.key, true), c.asFlag) << c.key;
  }
  // Integers beyond seven digits are written whole.
  saveCfgValue("s", "big", -123456789);
  EXPECT_EQ(getCfgValue("s", "big", 0), -123456789);
}

TEST_F(AppConfigIni, TextsBeyond511BytesGiveTheDefaultNotAShortenedText) {
  saveCfgValue("t", "fits", QString(511, 'x'));
  saveCfgValue("t", "long", QString(512, 'y'));
  EXPECT_EQ(getCfgValue("t", "fits", QString("def")), QString(511, 'x'));
  EXPECT_EQ(getCfgValue("t", "long", QString("def")), "def");
}

TEST(AppStdFileName, StandardForms) {
  struct Case {
    QString in;
    QString out;
    bool ok;
  } cases[] = {
      {"//home//user///a.jpg", "/home/user/a.jpg", true},
      {"a/b/", "a/b/", true},
      {"", "", true},
      {"./x/../y\\z", "./x/../y\\z", true},
      {QString::fromUtf8("/数据//图像.jpg"), QString::fromUtf8("/数据/图像.jpg"), true},
      {"/" + QString(510, 'a'), "/" + QString(510, 'a'), true},
      {"/" + QString(511, 'a'), "", false},
      {"//" + QString(510, 'a'), "/" + QString(510, 'a'), true},  // counted after collapsing
      // 170 three-byte characters are 510 bytes: fits with the slash; one more does not.
      {"/" + QString(170, QChar(0x6587)), "/" + QString(170, QChar(0x6587)), true},
      {"/" + QString(171, QChar(0x6587)), "", false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so the test also fails if the function leaves
    // ok unwritten.
    bool ok = !c.ok;
    EXPECT_EQ(getStdFileName(c.in, &ok), c.out) << c.in.left(40).toStdString();
    EXPECT_EQ(ok, c.ok) << c.in.left(40).toStdString();
    EXPECT_EQ(getStdFileName(c.in), c.out);
  }
}

TEST(AppStdString, Utf8Bytes) {
  EXPECT_EQ(getStdString(QString()), std::string());
  const std::string pdf = getStdString(QString::fromUtf8("文件.pdf"));
  // Two characters of three bytes each plus the four of ".pdf" make 10.
  EXPECT_EQ(pdf.size(), 10u);
  EXPECT_EQ(pdf, "\xe6\x96\x87\xe4\xbb\xb6.pdf");
  const QString withZero = QString("a") + QChar(0) + "b";
  // The explicit length 3 is needed, because a std::string built from the bare literal would end
  // at the zero character.
  EXPECT_EQ(getStdString(withZero), std::string("a\0b", 3));
  EXPECT_EQ(StdStringToUtf8("\xe4\xb8\xad"), "\xe4\xb8\xad");
}

}  // namespace
