// Image-processing side bar: what it sends and when.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include "edit/widget_imgproc_sidebar.h"
#include "edit_test_util.h"


namespace {

using namespace edit_test;

// The bar works on its own clone, so the fixture keeps ownership of the page and destroys it; the
// bar member is destroyed after that and frees only its clone.
struct Bar {
  Bar() : page(gradientPage(32, 16)) { bar.setImage(page); }
  ~Bar() { ZtBase_DestroyImage(page); }
  ZtImage page;
  Widget_Imgproc_SideBar bar;
  template <typename T>
  T* get(const char* name) {
    return bar.findChild<T*>(name);
  }
};

TEST(EditSideBar, NothingWithoutAnImageAndOkStartsDisabled) {
  Widget_Imgproc_SideBar bar;
  QSignalSpy sent(&bar, &Widget_Imgproc_SideBar::applyToImage);
  // The spin box changes, but without a working copy send() returns before it emits.
  bar.findChild<QSpinBox*>("spin_brightness")->setValue(10);
  EXPECT_EQ(sent.count(), 0);
  EXPECT_FALSE(bar.findChild<QPushButton*>("pbtn_ok")->isEnabled());
  bar.enableUI(true);
  EXPECT_TRUE(bar.findChild<QPushButton*>("pbtn_ok")->isEnabled());
  bar.enableUI(false);
  EXPECT_FALSE(bar.findChild<QPushButton*>("pbtn_ok")->isEnabled());
}

TEST(EditSideBar, SendCounts) {
  Bar b;
  QSignalSpy sent(&b.bar, &Widget_Imgproc_SideBar::applyToImage);
  // Slider position 150 sets the spin box to 1.5, whose slot sends first; the slider's own slot
  // then sends again with the same values.
  b.get<QSlider>("slider_gamma")->setValue(150);  // gamma sends twice
  ASSERT_EQ(sent.count(), 2);
  EXPECT_DOUBLE_EQ(b.get<QDoubleSpinBox>("dspin_gamma")->value(), 1.5);
  EXPECT_DOUBLE_EQ(sent.at(0).at(3).toDouble(), 1.5);
  EXPECT_DOUBLE_EQ(sent.at(1).at(3).toDouble(), 1.5);
  EXPECT_EQ(sent.at(0).at(0).value<ZtImage>(), b.bar.workingCopy());
  // 0.29 * 100 is slightly below 29 in a double, so the position has to be rounded, as truncation
  // would give 28. The changed slider sends once and the spin box once, which makes four in all.
  b.get<QDoubleSpinBox>("dspin_gamma")->setValue(0.29);
  EXPECT_EQ(b.get<QSlider>("slider_gamma")->value(), 29);
  EXPECT_EQ(sent.count(), 4);

  // A brightness drag sends once, at the release (the slider does not track).
  sent.clear();
  auto* slider = b.get<QSlider>("slider_brightness");
  slider->setSliderDown(true);
  for (int v = 1; v <= 100; ++v) slider->setSliderPosition(v);
  EXPECT_EQ(sent.count(), 0);
  // The release turns position 100 into the value; the spin box follows and its slot makes the
  // single send.
  slider->setSliderDown(false);
  ASSERT_EQ(sent.count(), 1);
  EXPECT_EQ(sent.at(0).at(1).toInt(), 100);
}

TEST(EditSideBar, OkAndCancelSequences) {
  {
    Bar b;
    QSignalSpy sent(&b.bar, &Widget_Imgproc_SideBar::applyToImage);
    QSignalSpy finished(&b.bar, &Widget_Imgproc_SideBar::finish);
    b.get<QPushButton>("pbtn_restoreDefault")->click();  // at the defaults: nothing
    EXPECT_EQ(sent.count(), 0);
    b.get<QSpinBox>("spin_brightness")->setValue(40);
    b.get<QCheckBox>("checkBox_enhanceText")->setChecked(true);
    sent.clear();
    // OK starts disabled, and click() does nothing on a disabled button.
    b.bar.enableUI(true);
    b.get<QPushButton>("pbtn_ok")->click();
    EXPECT_EQ(sent.count(), 0);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(b.get<QSpinBox>("spin_brightness")->value(), 0);
  }
  Bar b;
  QSignalSpy sent(&b.bar, &Widget_Imgproc_SideBar::applyToImage);
  QSignalSpy finished(&b.bar, &Widget_Imgproc_SideBar::finish);
  b.get<QSpinBox>("spin_brightness")->setValue(40);
  b.get<QCheckBox>("checkBox_enhanceText")->setChecked(true);
  sent.clear();
  b.get<QPushButton>("pbtn_cancel")->click();
  // Cancel resets control by control with sending on. Brightness goes first, so the first send has
  // brightness 0 while the text option is still true; contrast and gamma are at their defaults
  // already and signal nothing; the check box makes the second send.
  ASSERT_EQ(sent.count(), 2);
  EXPECT_EQ(sent.at(0).at(1).toInt(), 0);
  EXPECT_TRUE(sent.at(0).at(4).toBool());
  EXPECT_EQ(sent.at(1).at(1).toInt(), 0);
  EXPECT_DOUBLE_EQ(sent.at(1).at(3).toDouble(), 1.0);
  EXPECT_FALSE(sent.at(1).at(4).toBool());
  ASSERT_EQ(finished.count(), 1);
  EXPECT_FALSE(finished.at(0).at(0).toBool());
}

TEST(EditSideBar, SetImageClonesEvenItsOwnCopy) {
  Bar b;
  ZtImage first = b.bar.workingCopy();
  ASSERT_TRUE(first);
  EXPECT_NE(first, b.page);
  b.bar.setImage(b.page);
  EXPECT_NE(b.bar.workingCopy(), nullptr);
  b.bar.setImage(b.bar.workingCopy());  // its own copy: cloned before the old one goes
  ZtImageInfo info{};
  EXPECT_EQ(ZtBase_GetImageInfo(b.bar.workingCopy(), &info), ZTBASE_ERR_OK);
  EXPECT_EQ(info.width, 32u);
  // Red equals x in the gradient page, so 5 at x = 5 shows that the pixels survived the second
  // clone.
  EXPECT_EQ(pixelRed(b.bar.workingCopy(), 5, 1), 5);

  // A new page while previewing resets with sending on; the last send carries the defaults.
  QSignalSpy sent(&b.bar, &Widget_Imgproc_SideBar::applyToImage);
  b.get<QSpinBox>("spin_contrast")->setValue(30);
  sent.clear();
  b.bar.setImage(b.page);
  ASSERT_EQ(sent.count(), 1);
  EXPECT_EQ(sent.at(0).at(2).toInt(), 0);
}

}  // namespace
