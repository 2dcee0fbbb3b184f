// Page dialogs: the typed page list, the page-operation dialogs and the image information texts.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "frame/app_cfg.h"
#include "pages/dialog_imageinfo.h"
#include "pages/dialog_insertindex.h"
#include "pages/dialog_multirotate.h"
#include "pages/dialog_pageindex.h"
#include "pages/page_list.h"
#include "pages_test_util.h"

namespace {

// Both functions get the same text with 5 pages, so each row checks the verdict together with its
// effect. Rows marked illegal expect the fallback, the sorted selection {1, 3}. In "1,3,6" the 6
// lies above 5 and spoils the whole list; pages 1 and 3 on their own would have given {0, 2}.
TEST(PagesList, LegalityAndIndexes) {
  // Out of order on purpose: the fallback has to sort it to {1, 3}.
  const std::vector<int> selected = {3, 1};
  struct Case {
    const char* text;
    bool legal;
    std::vector<int> indexes;
  } const cases[] = {
      {"1,3,6", false, {1, 3}}, {"3-6", false, {1, 3}},  {"5-3", false, {1, 3}}, {"0", false, {1, 3}},
      {"3-", false, {1, 3}},    {"-3", false, {1, 3}},   {"1-2-3", false, {1, 3}}, {"1,", false, {1, 3}},
      {",2", false, {1, 3}},    {"1,,2", false, {1, 3}}, {"", false, {1, 3}},      {"2-2", true, {1}},
      {"02", true, {1}},        {"3,1,2-3", true, {0, 1, 2}}, {"1,1,2-3,3", true, {0, 1, 2}},
      {"99999999999", false, {1, 3}}, {"5", true, {4}},
  };
  // "99999999999" overflows int, so it is read as 0 and falls below the lowest page. "3,1,2-3"
  // collects 2, 0, 1, 2, which sorting and dropping repeats turns into 0, 1, 2.
  for (const Case& c : cases) {
    EXPECT_EQ(isNominatedPagesLegal(c.text, 5), c.legal) << c.text;
    EXPECT_EQ(nominatedPageIndexes(c.text, 5, selected), c.indexes) << c.text;
  }
}

TEST(PagesInsertIndex, StoredTypeAndOk) {
  struct Case {
    int stored;  // -1: nothing stored
    int click;   // -1: no click
    bool ok;
    int result;
    int savedAfter;  // -1: nothing written
  } const cases[] = {
      {-1, -1, true, 3, 3}, {7, -1, true, 7, 7}, {7, 3, true, 3, 3}, {2, 0, false, 0, 2}, {1, -1, true, 1, 1},
  };
  for (const Case& c : cases) {
    // Each row starts without a config file; otherwise the value left by the previous row would
    // show up in the row that stores nothing.
    QFile::remove(getCfgFilePath());
    if (c.stored >= 0) saveCfgValue("insertScan", "insertType", c.stored);
    Dialog_InsertIndex dialog;
    const char* const names[] = {"rbtn_first", "rbtn_beforeCurr", "rbtn_afterCurr", "rbtn_last"};
    // A stored 7 has no button and checks the last one, yet without a click m_insertType stays 7
    // and OK writes 7 back. The checked button and the value may therefore differ until the user
    // clicks.
    const int shown = c.stored >= 0 && c.stored <= 2 ? c.stored : 3;
    EXPECT_TRUE(dialog.findChild<QAbstractButton*>(names[shown])->isChecked());
    if (c.click >= 0) dialog.findChild<QAbstractButton*>(names[c.click])->click();
    auto* box = dialog.findChild<QDialogButtonBox*>("buttonBox");
    // Only OK writes the choice. In the Cancel row the click has already set m_insertType to 0,
    // but the file still holds 2.
    box->button(c.ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dialog.result(), c.ok ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(dialog.m_insertType, c.result);
    EXPECT_EQ(getCfgValue("insertScan", "insertType", -1), c.savedAfter);
  }
}

// The spin box counts pages from 1 and the getters return indexes from 0. An index past the end is
// held at the last page: with 5 pages, index 9 gives 4.
TEST(PagesIndexDialogs, SpinRanges) {
  struct Case {
    int count, index, moveTo, open;
  } const cases[] = {{5, 9, 4, 4}, {0, 0, 0, 0}, {1, 0, 0, 0}, {5, 2, 2, 2}};
  for (const Case& c : cases) {
    Dialog_MoveTo move(c.count, c.index);
    EXPECT_EQ(move.getMoveToIndex(), c.moveTo) << c.count << " " << c.index;
    if (c.count < 1) continue;  // the open-page dialog is shown only for a list with pages
    Dialog_OpenImageIndex open(c.count, c.index);
    EXPECT_EQ(open.getIndex(), c.open);
    EXPECT_EQ(open.findChild<QSpinBox*>("spinBox")->maximum(), c.count);
  }
}

TEST(PagesMultiRotate, DefaultsAndPages) {
  {
    // The block destroys the first dialog before the second is built, so a choice kept anywhere
    // outside the object would show in the second.
    Dialog_MultiRotate dialog;
    dialog.findChild<QAbstractButton*>("rbtn_anticlockwise")->click();
    dialog.findChild<QAbstractButton*>("rbtn_allPage")->click();
    EXPECT_EQ(dialog.m_rotationId, 2);
    EXPECT_EQ(dialog.m_pageId, 4);
  }
  Dialog_MultiRotate again;  // nothing is kept from the run before
  EXPECT_EQ(again.m_rotationId, 0);
  EXPECT_EQ(again.m_pageId, 0);
  EXPECT_TRUE(again.findChild<QAbstractButton*>("rbtn_clockwise")->isChecked());
  EXPECT_TRUE(again.findChild<QAbstractButton*>("rbtn_currPage")->isChecked());
  // Odd and even go by the page number the user sees: pages 1, 3 and 5 are the indexes 0, 2 and 4.
  EXPECT_EQ(Dialog_MultiRotate::pagesOf(2, 5, 1, {}), std::vector<int>({0, 2, 4}));  // "All odd pages"
  EXPECT_EQ(Dialog_MultiRotate::pagesOf(3, 5, 1, {}), std::vector<int>({1, 3}));     // "All even pages"
  // Without a current page (-1) the result is empty, not an index of -1.
  EXPECT_EQ(Dialog_MultiRotate::pagesOf(0, 5, -1, {}), std::vector<int>());
  EXPECT_EQ(Dialog_MultiRotate::pagesOf(1, 5, 0, {1, 4}), std::vector<int>({1, 4}));
}

TEST(PagesImageInfo, Texts) {
  struct Size {
    qint64 bytes;
    const char* text;
  } const sizes[] = {{1024, "1024.00 B (1,024)"},       {1025, "1.00 KB (1,025)"},
                     {1572864, "1.50 MB (1,572,864)"}, {0, "0.00 B (0)"},
                     {1234567890123, "1149.78 GB (1,234,567,890,123)"}};
  // The unit changes only above 1024, so 1024 itself stays in B. GB is kept even when the figure
  // passes 1024, as in the last row.
  for (const Size& s : sizes) EXPECT_EQ(Dialog_ImageInfo::fileSizeText(s.bytes), s.text);
  // 2480 / 300 is 8.27 inches, times 2.54 is 21.00 cm. A resolution of 0 gives 0.00 for its own
  // side only.
  EXPECT_EQ(Dialog_ImageInfo::printSizeText(2480, 3508, 300, 300), "21.00 x 29.70 cm, 8.27 x 11.69 inches");
  EXPECT_EQ(Dialog_ImageInfo::printSizeText(2480, 3508, 0, 300), "0.00 x 29.70 cm, 0.00 x 11.69 inches");
  // The names decide the length: missing values become "None" and surplus ones are dropped.
  EXPECT_EQ(Dialog_ImageInfo::makeList({"a", "b", "c"}, {"1"}), QStringList({"1", "None", "None"}));
  EXPECT_EQ(Dialog_ImageInfo::makeList({"a", "b"}, {"1", "2", "3", "4"}), QStringList({"1", "2"}));
}

TEST(PagesImageInfo, TreeAndRows) {
  // The image group has a value but no names, so it stays in the tree without rows.
  Dialog_ImageInfo dialog({"n1", "n2", "n3"}, {"v1"}, {}, {"x"});
  auto* tree = dialog.findChild<QTreeWidget*>("treeWidget");
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "File");
  EXPECT_EQ(tree->topLevelItem(1)->text(0), "Image");
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 3);
  EXPECT_EQ(tree->topLevelItem(0)->child(2)->text(1), "None");
  EXPECT_EQ(tree->topLevelItem(1)->childCount(), 0);
  EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());

  const QString folder = pages_test::Folder("info");
  const QString file = pages_test::WritePage(folder, "a.b.png", 2480, 3508, ZTBASE_IMGTYPE_GRAY);
  ZtImage page = pages_test::MakePage(2480, 3508, ZTBASE_IMGTYPE_GRAY);
  QStringList fn, fv, in, iv;
  Dialog_ImageInfo::collectRows(file, page, 0, &fn, &fv, &in, &iv);
  ZtBase_DestroyImage(page);
  ASSERT_EQ(fv.size(), 6);
  ASSERT_EQ(iv.size(), 8);
  EXPECT_EQ(fv[0], "a.b");
  EXPECT_EQ(fv[1], file);
  EXPECT_EQ(iv, QStringList({"png", "2480", "3508", "8", "Gray", "300 x 300",
                             "21.00 x 29.70 cm, 8.27 x 11.69 inches", "0"}));
  // A PDF has no resolution of its own.
  const QString pdf = pages_test::WriteMultiPage(folder, "doc.pdf", 1);
  ZtImage one = pages_test::MakePage(60, 40, ZTBASE_IMGTYPE_RGB);
  // The lists filled above are passed again. Had the call appended to them, index 5 would still
  // read "300 x 300".
  Dialog_ImageInfo::collectRows(pdf, one, 0, &fn, &fv, &in, &iv);
  ZtBase_DestroyImage(one);
  EXPECT_EQ(iv[5], "Not supported");
  EXPECT_EQ(iv[6], "Not supported");
  EXPECT_EQ(iv[3], "24");
}

}  // namespace
