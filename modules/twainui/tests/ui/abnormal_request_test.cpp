// Tests of the library's abnormal-image request: the page wrapped without a copy, the answer of the dialog.
#include <gtest/gtest.h>

#include <vector>

#include <QPushButton>

#include "Manager.h"
#include "ui_test_util.h"

#include "dialog_abnormal_img_select.h"
#include "dialog_progress_ui.h"

namespace {

using ui_test::ModalScript;
using ui_test::onModal;

// A grey 8-bit page of 16 × 8 pixels (rows of 16 bytes) in a SANE_Image record.
struct Page {
  std::vector<unsigned char> pixels = std::vector<unsigned char>(16 * 8, 0x80);
  SANE_Image record{};
  explicit Page(SANE_Frame format = SANE_FRAME_GRAY, int depth = 8) {
    record.param.format = format;
    record.param.depth = depth;
    record.param.pixels_per_line = 16;
    record.param.bytes_per_line = 16;
    record.param.lines = 8;
    record.data = pixels.data();
  }
};

TEST(AbnormalRequest, TheUsersAnswerComesBackWithTheProgressDialogAsParent) {
  Manager manager;
  manager.showProgressUi(nullptr, nullptr, nullptr);
  struct Case {
    const char* button;
    int answer;
  };
  const Case cases[] = {{"pushButton_reserve", 1}, {"pushButton_discard", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Page page;
    QWidget* parent = nullptr;
    ModalScript script({onModal<Dialog_abnormal_img_select>([&](Dialog_abnormal_img_select* d) {
      parent = d->parentWidget();
      d->findChild<QPushButton*>(c.button)->click();
    })});
    EXPECT_EQ(manager.showAbnormalImgUi(&page.record), c.answer);
    EXPECT_TRUE(parent && parent->inherits("Dialog_progress_ui"));
    EXPECT_EQ(page.pixels, std::vector<unsigned char>(16 * 8, 0x80));  // the page is not touched
  }
}

TEST(AbnormalRequest, APageThatCannotBeWrappedIsDiscardedWithoutAsking) {
  Manager manager;
  Page greyDepth16(SANE_FRAME_GRAY, 16);  // no image type for it
  Page noPixels;
  noPixels.record.data = nullptr;
  Page shortRows;
  shortRows.record.param.pixels_per_line = 40;  // 40 grey pixels do not fit 16-byte rows
  for (SANE_Image* image : {&greyDepth16.record, &noPixels.record, &shortRows.record}) {
    EXPECT_EQ(manager.showAbnormalImgUi(image), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  EXPECT_EQ(manager.showAbnormalImgUi(nullptr), 0);
}

}  // namespace
