// Thumbnail list painting, probed at the pixels the layout implies: pictures, tints, outline, marks.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "frame/app_cfg.h"
#include "thumb_test_util.h"

namespace {

using thumb_test::Folder;
using thumb_test::WritePage;

QColor At(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

// True when some pixel of the box is darker than `level` in every channel.
bool HasDark(const QImage& image, const QRect& box, int level) {
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QColor c = At(image, x, y);
      if (c.red() < level && c.green() < level && c.blue() < level) return true;
    }
  return false;
}

// A grid 400 x 400 with the default sizes (gap 10, item 120, text 20): cell 0 at (10, 10), cell 1 at
// (140, 10), cell 3 at (10, 160); each square is 120 x 120 with its text line below.
class ThumbPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    m_cache = Folder("cache");
    m_other = Folder("other");
    saveCfgValue("save", "cachePath", m_cache);
    m_thumb.resize(400, 400);
    const QImage def(261, 196, QImage::Format_RGB32);
    QImage green = def;
    green.fill(QColor(0, 200, 0));
    ASSERT_EQ(m_thumb.setDefItemImage(&green), 0u);
  }
  QImage grab() { return m_thumb.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // Waits until every item has its thumbnail.
  void loaded() {
    int n = 0;
    m_thumb.getItemCount(&n);
    ASSERT_TRUE(thumb_test::WaitFor([&] {
      for (int i = 0; i < n; ++i)
        if (ZtImgThumbProbe::thumbnail(m_thumb, i).isNull()) return false;
      return true;
    }));
  }

  ZtImgThumb m_thumb;
  QString m_cache;
  QString m_other;
};

TEST_F(ThumbPaint, EmptyListIsBackgroundOnly) {
  const QImage image = grab();
  EXPECT_EQ(At(image, 0, 0), QColor(250, 250, 250));
  EXPECT_EQ(At(image, 399, 399), QColor(250, 250, 250));
  EXPECT_EQ(At(image, 200, 200), QColor(250, 250, 250));
}

TEST_F(ThumbPaint, PicturesTintsOutlineAndMarks) {
  QImage red(2000, 1000, QImage::Format_RGB888);
  red.fill(QColor(255, 0, 0));
  const QString wide = m_cache + "wide.png";
  red.save(wide);
  const QString small = WritePage(m_other, "small.png", 100, 50, 1);  // colour (53, 97, 109)
  const QString third = WritePage(m_other, "third.png", 100, 50, 1);
  ASSERT_EQ(m_thumb.addItems({wide, small, third}, false), 0u);
  loaded();
  ASSERT_EQ(m_thumb.setCurrItem(1), 0u);
  ASSERT_EQ(m_thumb.selectItem(2, true), 0u);
  ASSERT_EQ(m_thumb.selectItem(1, false), 0u);
  const QImage image = grab();

  // 2000 x 1000 drawn 120 x 60, centred vertically: rows 40..99 of cell 0.
  EXPECT_EQ(At(image, 12, 45), QColor(255, 0, 0));
  EXPECT_EQ(At(image, 12, 98), QColor(255, 0, 0));
  EXPECT_EQ(At(image, 12, 38), QColor(250, 250, 250));
  EXPECT_EQ(At(image, 12, 101), QColor(250, 250, 250));
  // The cache mark in the 20 x 20 box at the cell's corner; none for a page outside the cache.
  EXPECT_TRUE(HasDark(image, QRect(10, 10, 20, 20), 80));
  EXPECT_FALSE(HasDark(image, QRect(140 + 1, 11, 19, 19), 80));
  // The large translucent page number over the middle of the picture.
  EXPECT_TRUE(HasDark(image, QRect(50, 50, 40, 40), 200));

  // 100 x 50 drawn at its size, centred in cell 1: x 150..249, y 45..94. Item 1 is current and
  // unselected: only its outline (black at alpha 128) on the cell's outermost pixels.
  EXPECT_EQ(At(image, 200, 50), QColor(53, 97, 109));
  EXPECT_EQ(At(image, 148, 50), QColor(250, 250, 250));
  const QColor outline = At(image, 140, 80);
  EXPECT_NEAR(outline.red(), 125, 2);
  EXPECT_EQ(At(image, 141, 80), QColor(250, 250, 250));
  EXPECT_NEAR(At(image, 259, 80).red(), 125, 2);
  EXPECT_NEAR(At(image, 200, 149).red(), 125, 2);  // the bottom of the text line

  // Item 2 selected: the whole cell darkened by black at alpha 128.
  EXPECT_NEAR(At(image, 275, 30).red(), 250 * 127 / 255, 2);
  EXPECT_NEAR(At(image, 330, 50).green(), 97 * 127 / 255, 2);
}

TEST_F(ThumbPaint, HoverTintAndDefaultImage) {
  const QString page = WritePage(m_other, "page.png", 100, 50, 1);
  ASSERT_EQ(m_thumb.addItem(page, false), 0u);
  loaded();
  ASSERT_EQ(m_thumb.resetCurrItem(), 0u);
  // Without its thumbnail an item shows the default image, laid out by the default image's own size
  // (261 x 196 fills the width: 90 rows high, rows 25..114 of cell 0).
  ZtImgThumbProbe::clearThumbnail(m_thumb, 0);
  m_thumb.show();
  ZtImgThumbProbe::setMouseIn(m_thumb, true);
  QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&m_thumb, &move);
  EXPECT_EQ(ZtImgThumbProbe::moveItem(m_thumb), 0);
  const QImage image = grab();
  // The hovered unselected cell is darkened by black at alpha 64.
  EXPECT_NEAR(At(image, 12, 12).red(), 250 * 191 / 255, 2);
  EXPECT_NEAR(At(image, 12, 30).green(), 200 * 191 / 255, 2);
  EXPECT_NEAR(At(image, 12, 30).red(), 0, 1);
  EXPECT_NEAR(At(image, 12, 120).red(), 250 * 191 / 255, 2);
  EXPECT_EQ(At(image, 390, 300), QColor(250, 250, 250));
}

TEST_F(ThumbPaint, EmptyCachePathMarksNothing) {
  saveCfgValue("save", "cachePath", QString());
  const QString page = WritePage(m_other, "page.png", 10, 10, 1);
  ASSERT_EQ(m_thumb.addItem(page, false), 0u);
  ASSERT_EQ(m_thumb.resetCurrItem(), 0u);
  loaded();
  const QImage image = grab();
  EXPECT_FALSE(HasDark(image, QRect(10, 10, 20, 20), 80));
}

}  // namespace
