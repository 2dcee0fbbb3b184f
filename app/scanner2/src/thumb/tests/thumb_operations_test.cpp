// Thumbnail list operations: insert, add, move, move to, remove, book sort, current item, selection and
// zoom, each with the exact order of the signals it emits.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>

#include "thumb_test_util.h"

namespace {

using thumb_test::BoxAnswerer;
using thumb_test::Folder;
using thumb_test::Order;
using thumb_test::Selected;
using thumb_test::SignalLog;
using thumb_test::WritePage;
using thumb_test::WritePages;

// A list holding the named pages P Q R S ... (files P.png ...) in a fresh folder, wide enough for all.
class ThumbOps : public ::testing::Test {
 protected:
  // Leaves no current item, no selection and an empty log. It appends to m_names and to the list,
  // so a test that calls it in a loop has to clear both first.
  void fill(const QStringList& letters) {
    m_folder = Folder("ops");
    for (const QString& l : letters) m_names << WritePage(m_folder, l + ".png", 20, 20);
    m_thumb.resize(600, 400);
    ASSERT_EQ(m_thumb.addItems(m_names, false), 0u);
    ASSERT_EQ(m_thumb.resetCurrItem(), 0u);
    m_log.take();
  }
  QString name(const QString& letter) const { return m_folder + letter + ".png"; }
  // Cuts four characters for ".png", so it suits only names with a three-letter extension.
  QStringList order() const {
    QStringList o = Order(m_thumb);
    for (QString& s : o) s.chop(4);
    return o;
  }
  // Starts from -2 so that an index that was never written can't pass for -1, no current item.
  int curr() const {
    int c = -2;
    m_thumb.getCurrItem(&c);
    return c;
  }

  ZtImgThumb m_thumb;
  // Declared after m_thumb because it is built from it, and is destroyed before it.
  SignalLog m_log{m_thumb};
  QString m_folder;
  QStringList m_names;
};

// Positions run from 0 to the count inclusive; with two items, 2 appends and 3 is refused. The log
// also shows that the two refused calls emitted nothing.
TEST_F(ThumbOps, InsertPositionRange) {
  fill({"P", "Q"});
  const QString n = WritePage(m_folder, "N.png", 10, 10);
  EXPECT_EQ(m_thumb.insertItems({n}, 3, false, false), 3u);
  EXPECT_EQ(m_thumb.insertItems({n}, -1, false, false), 3u);
  EXPECT_EQ(m_thumb.insertItems({n}, 2, false, false), 0u);
  EXPECT_EQ(order(), QStringList({"P", "Q", "N"}));
  EXPECT_EQ(m_log.take(), QStringList({"count 3", "select"}));
}

TEST_F(ThumbOps, AddFiltersRepeatsFoldersAndUnsupportedFiles) {
  fill({"P"});
  const QString image = WritePage(m_folder, "new.png", 10, 10);
  const QString text = m_folder + "notes.xyz";
  app_test::writeFile(text.toStdString(), "text");
  BoxAnswerer boxes(QMessageBox::Ok);
  // The repeat and the folder are dropped without a word; only the text file raises a box. One
  // page remains, and it becomes the selection.
  EXPECT_EQ(m_thumb.addItems({image, image, m_folder, text}, false), 0u);
  EXPECT_EQ(boxes.m_texts, QStringList({"unsupported file format"}));
  EXPECT_EQ(order(), QStringList({"P", "new"}));
  EXPECT_EQ(Selected(m_thumb), QStringList({"1"}));

  // Only unsupported files: the box, then 3, nothing changed.
  ASSERT_EQ(m_thumb.setCurrItem(0), 0u);
  m_log.take();
  EXPECT_EQ(m_thumb.addItems({text}, true), 3u);
  // The texts add up over the life of the answerer, so 2 means one more box.
  EXPECT_EQ(boxes.m_texts.size(), 2);
  EXPECT_EQ(curr(), 0);
  EXPECT_EQ(Selected(m_thumb), QStringList({"0"}));
  EXPECT_TRUE(m_log.take().isEmpty());

  // An empty list or folders only: 0, and the selection is cleared.
  EXPECT_EQ(m_thumb.addItems({m_folder}, false), 0u);
  EXPECT_TRUE(Selected(m_thumb).isEmpty());
  EXPECT_EQ(m_log.take(), QStringList({"select"}));
  // Also clears the selection, but it is empty by now, so there is no signal.
  EXPECT_EQ(m_thumb.addItems({}, false), 0u);
  EXPECT_TRUE(m_log.take().isEmpty());
}

// Adding means placing at the end, and R is there already. So the box only informs, nothing moves,
// no count is emitted, and R still becomes current because the flag is true.
TEST_F(ThumbOps, AddOfTheLastItemSaysLoadedAndSelectsIt) {
  fill({"P", "Q", "R"});
  BoxAnswerer boxes(QMessageBox::Yes);
  EXPECT_EQ(m_thumb.addItem(name("R"), true), 0u);
  EXPECT_EQ(boxes.m_texts, QStringList({"file have been loaded"}));
  EXPECT_EQ(order(), QStringList({"P", "Q", "R"}));
  EXPECT_EQ(curr(), 2);
  EXPECT_EQ(Selected(m_thumb), QStringList({"2"}));
  EXPECT_EQ(m_log.take(), QStringList({"curr 2", "select"}));
}

// F is listed at 5 and asked for at 2. Yes moves it to 2, No leaves it at 5, and in both cases the
// selection goes to wherever F ends up.
TEST_F(ThumbOps, InsertOfListedFileAsksAndMovesOrStays) {
  struct Case {
    QMessageBox::StandardButton answer;
    QStringList order;
    QString selected;
  } const cases[] = {
      {QMessageBox::Yes, {"P", "Q", "F", "R", "S", "T", "U"}, "2"},
      {QMessageBox::No, {"P", "Q", "R", "S", "T", "F", "U"}, "5"},
  };
  for (const Case& c : cases) {
    // fill appends, so the names and the list of the previous case must go first.
    m_names.clear();
    ASSERT_EQ(m_thumb.removeAllItems(ZtImgThumb::RemoveFromList), 0u);
    fill({"P", "Q", "R", "S", "T", "F", "U"});
    BoxAnswerer boxes(c.answer);
    EXPECT_EQ(m_thumb.insertItem(name("F"), 2, false), 0u);
    EXPECT_EQ(boxes.m_texts, QStringList({"file have been loaded, do you want to move to specified location?"}));
    EXPECT_EQ(order(), c.order);
    EXPECT_EQ(Selected(m_thumb), QStringList({c.selected}));
  }
}

TEST_F(ThumbOps, InsertTwoNewFilesAtFrontMakesTheLastCurrent) {
  fill({"P", "Q"});
  // Selects P first, to show that an insert replaces the old selection with the new files and
  // emits a single select for it.
  ASSERT_EQ(m_thumb.selectItem(0, true), 0u);
  m_log.take();
  const QString a = WritePage(m_folder, "A.png", 10, 10);
  const QString b = WritePage(m_folder, "B.png", 10, 10);
  EXPECT_EQ(m_thumb.insertItems({a, b}, 0, false, true), 0u);
  EXPECT_EQ(order(), QStringList({"A", "B", "P", "Q"}));
  EXPECT_EQ(Selected(m_thumb), QStringList({"0", "1"}));
  EXPECT_EQ(curr(), 1);
  EXPECT_EQ(ZtImgThumbProbe::anchor(m_thumb), 1);
  EXPECT_EQ(m_log.take(), QStringList({"count 4", "curr 1", "select"}));
}

TEST_F(ThumbOps, InsertWithoutCurrentFlagKeepsCurrentFile) {
  fill({"P", "Q", "R", "S"});
  ASSERT_EQ(m_thumb.setCurrItem(3), 0u);
  m_log.take();
  const QString a = WritePage(m_folder, "A.png", 10, 10);
  const QString b = WritePage(m_folder, "B.png", 10, 10);
  EXPECT_EQ(m_thumb.insertItems({a, b}, 1, false, false), 0u);
  // S is still the current file, but two files went in before it, 3 + 2 = 5. The signal reports
  // the index, so it is emitted although the file is the same.
  EXPECT_EQ(curr(), 5);
  EXPECT_EQ(m_log.take(), QStringList({"count 6", "curr 5", "select"}));
}

// The position is a gap in the list as it stands before the move, from 0 to the count. P and Q to
// 4 therefore end up last, and P to 1 means before Q, where it already is. The files are placed in
// the order given, not in list order: R, Q to 1 yields P R Q S. An unlisted name or a position
// beyond the count returns 3.
TEST_F(ThumbOps, MoveItemsTable) {
  struct Case {
    QStringList items;
    QStringList names;
    int pos;
    ZtResult result;
    QStringList order;
  } const cases[] = {
      {{"P", "Q", "R", "S"}, {"R", "Q"}, 1, 0, {"P", "R", "Q", "S"}},
      {{"P", "Q", "R", "S"}, {"P"}, 1, 0, {"P", "Q", "R", "S"}},
      {{"P", "Q", "R", "S", "T"}, {"T"}, 1, 0, {"P", "T", "Q", "R", "S"}},
      {{"P", "Q", "R", "S"}, {"S"}, 0, 0, {"S", "P", "Q", "R"}},
      {{"P", "Q", "R", "S"}, {"P", "Q"}, 4, 0, {"R", "S", "P", "Q"}},
      {{"P", "Q", "R", "S"}, {"X"}, 1, 3, {"P", "Q", "R", "S"}},
      {{"P", "Q", "R", "S"}, {"P"}, 5, 3, {"P", "Q", "R", "S"}},
  };
  for (const Case& c : cases) {
    m_names.clear();
    ASSERT_EQ(m_thumb.removeAllItems(ZtImgThumb::RemoveFromList), 0u);
    fill(c.items);
    QStringList names;
    for (const QString& l : c.names) names << name(l);
    EXPECT_EQ(m_thumb.moveItems(names, c.pos), c.result) << c.names.join(",").toStdString();
    EXPECT_EQ(order(), c.order) << c.names.join(",").toStdString();
    // Covers both the accepted move that changes nothing and the refused ones: neither may emit.
    if (c.order == c.items) {
      EXPECT_TRUE(m_log.take().isEmpty());
    }
    m_log.take();
  }
}

TEST_F(ThumbOps, MoveItemsCarriesCurrentAndSelection) {
  fill({"P", "Q", "R", "S"});
  ASSERT_EQ(m_thumb.setCurrItem(2), 0u);
  m_log.take();
  // R goes from index 2 to 1, and the current item and the selection follow the file. The count is
  // unchanged, so it is not emitted.
  EXPECT_EQ(m_thumb.moveItems({name("R"), name("Q")}, 1), 0u);
  EXPECT_EQ(curr(), 1);
  EXPECT_EQ(Selected(m_thumb), QStringList({"1"}));
  EXPECT_EQ(m_log.take(), QStringList({"curr 1", "select"}));
}

// Here the target is a place in the finished list, not a gap in the old one: P and Q to 2 puts P
// at index 2. Q and P to 3 has room for the pair only from 2 on, so they go to the end. The target
// must be an existing index, which is why 4 is refused here while moveItems accepts it, and an
// empty list of names is refused as well.
TEST_F(ThumbOps, MoveItemsToTable) {
  struct Case {
    QStringList names;
    int target;
    ZtResult result;
    QStringList order;
  } const cases[] = {
      {{"P", "Q"}, 2, 0, {"R", "S", "P", "Q"}},
      {{"S"}, 0, 0, {"S", "P", "Q", "R"}},
      {{"P"}, 4, 3, {"P", "Q", "R", "S"}},
      {{"Q", "P"}, 3, 0, {"R", "S", "Q", "P"}},
      {{}, 0, 3, {"P", "Q", "R", "S"}},
  };
  for (const Case& c : cases) {
    m_names.clear();
    ASSERT_EQ(m_thumb.removeAllItems(ZtImgThumb::RemoveFromList), 0u);
    fill({"P", "Q", "R", "S"});
    QStringList names;
    for (const QString& l : c.names) names << name(l);
    EXPECT_EQ(m_thumb.moveItemsTo(names, c.target), c.result);
    EXPECT_EQ(order(), c.order);
  }
}

TEST_F(ThumbOps, RemoveItemsDropsRepeatsAndLowersIndices) {
  fill({"P", "Q", "R", "S"});
  ASSERT_EQ(m_thumb.setCurrItem(3), 0u);
  m_log.take();
  // Indices refer to the list before the call. Were the repeated 2 carried out twice, the second
  // removal would hit S, which has moved up into that place. Two items go from before S, so
  // current falls from 3 to 1; S stays selected, and no select is emitted.
  EXPECT_EQ(m_thumb.removeItems({2, 2, 0}, ZtImgThumb::RemoveFromList), 0u);
  EXPECT_EQ(order(), QStringList({"Q", "S"}));
  EXPECT_EQ(curr(), 1);
  EXPECT_EQ(m_log.take(), QStringList({"count 2", "curr 1"}));
  // One bad index refuses the whole call; index 1 is valid, yet S stays.
  EXPECT_EQ(m_thumb.removeItems({1, 7}, ZtImgThumb::RemoveFromList), 3u);
  EXPECT_EQ(m_thumb.removeItems({}, ZtImgThumb::RemoveFromList), 3u);
  EXPECT_EQ(order(), QStringList({"Q", "S"}));
  // The selected current item goes: all three signals.
  EXPECT_EQ(m_thumb.removeItem(1, ZtImgThumb::RemoveFromList), 0u);
  EXPECT_EQ(m_log.take(), QStringList({"count 1", "curr -1", "select"}));
  EXPECT_TRUE(QFile::exists(name("S")));
}

TEST_F(ThumbOps, RemoveWithFlagTwoDeletesFiles) {
  fill({"P", "Q"});
  EXPECT_EQ(m_thumb.removeItem(0, ZtImgThumb::RemoveAndDeleteFile), 0u);
  EXPECT_FALSE(QFile::exists(name("P")));
  // A file that is already gone is no failure: the item leaves the list all the same.
  QFile::remove(name("Q"));
  EXPECT_EQ(m_thumb.removeAllItems(ZtImgThumb::RemoveAndDeleteFile), 0u);
  EXPECT_TRUE(order().isEmpty());
}

// Clearing an empty list succeeds silently. With items, the order is count, current, selection,
// and the anchor is dropped too.
TEST_F(ThumbOps, RemoveAllSignals) {
  ZtImgThumb empty;
  SignalLog log(empty);
  EXPECT_EQ(empty.removeAllItems(ZtImgThumb::RemoveFromList), 0u);
  EXPECT_TRUE(log.take().isEmpty());
  fill({"P", "Q"});
  ASSERT_EQ(m_thumb.setCurrItem(1), 0u);
  m_log.take();
  EXPECT_EQ(m_thumb.removeAllItems(ZtImgThumb::RemoveFromList), 0u);
  EXPECT_EQ(m_log.take(), QStringList({"count 0", "curr -1", "select"}));
  EXPECT_FALSE(ZtImgThumbProbe::showThumb(m_thumb));
  EXPECT_EQ(ZtImgThumbProbe::anchor(m_thumb), -1);
}

TEST_F(ThumbOps, ReloadDropsMissingFiles) {
  fill({"P", "Q", "R"});
  EXPECT_EQ(m_thumb.reloadAllItems(), 0u);
  // Nothing was missing on disk, so a reload changes nothing and stays silent. After Q goes, only
  // the count is emitted, since fill left no current item or selection.
  EXPECT_TRUE(m_log.take().isEmpty());
  QFile::remove(name("Q"));
  EXPECT_EQ(m_thumb.reloadAllItems(), 0u);
  EXPECT_EQ(order(), QStringList({"P", "R"}));
  EXPECT_EQ(m_log.take(), QStringList({"count 2"}));
}

// Even places come first in rising order, then odd places in falling order: 0 2 4, then 5 3 1.
// Current follows its file, so 3 of 6 lands at index 4, as does 1 of 5. Item 0 never moves and
// emits nothing. The selected item moves as well, but no select is emitted.
TEST_F(ThumbOps, BookSort) {
  struct Case {
    int n;
    int curr;
    QStringList order;
    QStringList emitted;
  } const cases[] = {
      {6, 3, {"0", "2", "4", "5", "3", "1"}, {"curr 4"}},
      {6, 0, {"0", "2", "4", "5", "3", "1"}, {}},
      {5, 1, {"0", "2", "4", "3", "1"}, {"curr 4"}},
      {5, -1, {"0", "2", "4", "3", "1"}, {}},
  };
  for (const Case& c : cases) {
    m_names.clear();
    ASSERT_EQ(m_thumb.removeAllItems(ZtImgThumb::RemoveFromList), 0u);
    QStringList letters;
    for (int i = 0; i < c.n; ++i) letters << QString::number(i);
    fill(letters);
    if (c.curr >= 0) {
      ASSERT_EQ(m_thumb.setCurrItem(c.curr), 0u);
    }
    m_log.take();
    EXPECT_EQ(m_thumb.bookSort(), 0u);
    EXPECT_EQ(order(), c.order);
    EXPECT_EQ(m_log.take(), c.emitted);
  }
}

TEST_F(ThumbOps, CurrentItemAndSelection) {
  fill({"P", "Q", "R"});
  EXPECT_EQ(m_thumb.setCurrItem(3), 3u);
  EXPECT_EQ(m_thumb.setCurrItem(1), 0u);
  EXPECT_EQ(m_log.take(), QStringList({"curr 1", "select"}));
  EXPECT_EQ(m_thumb.setCurrItem(1), 0u);  // already current and alone: nothing emitted
  EXPECT_TRUE(m_log.take().isEmpty());
  EXPECT_EQ(m_thumb.selectItem(2, true), 0u);
  EXPECT_EQ(m_thumb.selectItem(2, true), 0u);
  EXPECT_EQ(m_thumb.selectItem(3, true), 3u);
  // One signal for three calls: the repeat changes nothing and index 3 is out of range.
  EXPECT_EQ(m_log.take(), QStringList({"select"}));
  EXPECT_EQ(m_thumb.resetCurrItem(), 0u);
  EXPECT_EQ(m_log.take(), QStringList({"curr -1", "select"}));
  // The anchor stays where setCurrItem(1) put it; neither selecting item 2 nor resetting the
  // current item moves it.
  EXPECT_EQ(ZtImgThumbProbe::anchor(m_thumb), 1);
}

// Each step is a factor of about 1.2 with the fraction dropped: 120, 144, 172 (from 172.8), 206,
// and then 247 is held at the upper limit of 240. Going down, 199 / 1.2 = 165.8 gives 165, and 65
// / 1.2 = 54.2 is held at 60. A call at a limit returns 1, which ends the loops; an empty list
// returns 1 as well.
TEST_F(ThumbOps, ZoomSteps) {
  ZtImgThumb empty;
  EXPECT_EQ(empty.zoomIn(), 1u);
  fill({"P"});
  QList<int> sizes;
  while (m_thumb.zoomIn() == 0u) sizes << ZtImgThumbProbe::itemSize(m_thumb);
  EXPECT_EQ(sizes, QList<int>({144, 172, 206, 240}));
  // At the limit nothing is queued again.
  ASSERT_TRUE(thumb_test::WaitFor([&] { return ZtImgThumbProbe::queue(m_thumb).isEmpty(); }));
  // The queue had to drain first, or work left from the earlier steps would look like work queued
  // by this refused call.
  EXPECT_EQ(m_thumb.zoomIn(), 1u);
  EXPECT_TRUE(ZtImgThumbProbe::queue(m_thumb).isEmpty());
  sizes.clear();
  while (m_thumb.zoomOut() == 0u) sizes << ZtImgThumbProbe::itemSize(m_thumb);
  EXPECT_EQ(sizes, QList<int>({199, 165, 137, 114, 95, 79, 65, 60}));
  EXPECT_TRUE(m_log.take().isEmpty());
}

TEST_F(ThumbOps, ZoomFrom120) {
  fill({"P"});
  QList<int> sizes;
  while (m_thumb.zoomOut() == 0u) sizes << ZtImgThumbProbe::itemSize(m_thumb);
  // 120 goes to 99, not 100, so these lists depend on the exact arithmetic and not just on the
  // ratio.
  EXPECT_EQ(sizes, QList<int>({99, 82, 68, 60}));
  EXPECT_EQ(m_thumb.zoomOut(), 1u);
}

TEST_F(ThumbOps, ZoomInFrom99) {
  fill({"P"});
  ASSERT_EQ(m_thumb.zoomOut(), 0u);
  ASSERT_EQ(m_thumb.zoomIn(), 0u);
  // 99 x 1.2 = 118.8 becomes 118: zooming out and in again does not restore 120.
  EXPECT_EQ(ZtImgThumbProbe::itemSize(m_thumb), 118);
}

TEST_F(ThumbOps, ZoomRemakesThumbnailsAtTheNewSize) {
  m_folder = Folder("zoom");
  m_thumb.resize(600, 400);
  // The page is wider than both item sizes, so the thumbnail's width shows the size it was made
  // for; the 20 x 20 pages from fill would not.
  ASSERT_EQ(m_thumb.addItem(WritePage(m_folder, "big.png", 400, 200), false), 0u);
  ASSERT_TRUE(thumb_test::WaitFor([&] { return !ZtImgThumbProbe::thumbnail(m_thumb, 0).isNull(); }));
  EXPECT_EQ(ZtImgThumbProbe::thumbnail(m_thumb, 0).width(), 120);
  ASSERT_EQ(m_thumb.zoomIn(), 0u);
  ASSERT_TRUE(thumb_test::WaitFor([&] { return ZtImgThumbProbe::thumbnail(m_thumb, 0).width() == 144; }));
}

}  // namespace
