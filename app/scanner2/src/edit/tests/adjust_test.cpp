// Colour adjustment: slider and spin box pairs, recomputation, the apply-to-image signal and config.ini.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>

#include "edit/dialog_imgproc_adjust.h"
#include "edit/widget_imgproc_base.h"
#include "edit_test_util.h"
#include "frame/app_cfg.h"

namespace {

using namespace edit_test;

// Tests the adjustment controls alone and then the dialog around them. The first test moves
// sliders and spin boxes and counts the signals; the others use Adjust, which builds a dialog on a
// gradient page and finds controls by object name. Results are read from one pixel of the views,
// from the applyToImage signals and from the configuration. The configuration test expects no
// stored adjust values at its start, and its later dialogs depend on what the earlier ones saved.
TEST(EditAdjustControls, GammaPositionsMapOneToOne) {
  Widget_Imgproc_Base base;
  auto* slider = base.findChild<QSlider*>("slider_gamma");
  auto* spin = base.findChild<QDoubleSpinBox*>("dspin_gamma");
  QSignalSpy gamma(&base, &Widget_Imgproc_Base::gamma_change);
  int emitted = 0;
  for (int p = 1; p <= 500; ++p) {
    if (p == 100) continue;  // the start position: no change
    slider->setValue(p);
    ++emitted;
    ASSERT_DOUBLE_EQ(spin->value(), p / 100.0) << p;
    ASSERT_EQ(gamma.count(), emitted) << p;
    // Setting a value already shown would emit nothing, so the spin box leaves it first. Each
    // position thus adds three signals.
    spin->setValue(p / 100.0 == 1.0 ? 1.01 : 1.0);  // away and back through the spin box
    ++emitted;
    spin->setValue(p / 100.0);
    ++emitted;
    // Catches truncation in the way back: 0.29 * 100 is slightly below 29 in double precision and
    // would become 28 if cut off.
    ASSERT_EQ(slider->value(), p) << p;
    ASSERT_EQ(gamma.count(), emitted) << p;
  }
  spin->setValue(1.50);
  EXPECT_EQ(slider->value(), 150);
  QSignalSpy brightness(&base, &Widget_Imgproc_Base::brightness_change);
  base.setBrightness(300);
  EXPECT_EQ(base.findChild<QSpinBox*>("spin_brightness")->value(), 255);
  EXPECT_EQ(base.findChild<QSlider*>("slider_brightness")->value(), 255);
  base.findChild<QSlider*>("slider_brightness")->setValue(-20);
  // One signal for the clamped 300 and one for -20: a change is reported once, though slider and
  // spin box both move.
  ASSERT_EQ(brightness.count(), 2);
  EXPECT_EQ(brightness.at(1).at(0).toInt(), -20);
}

struct Adjust {
  Adjust() : page(gradientPage(64, 32)), dialog(page) {}
  // Runs while the dialog still exists, as members are destroyed after this body. That works
  // because the views hold copies of the page.
  ~Adjust() { ZtBase_DestroyImage(page); }
  ZtImage page;
  Dialog_ImgProc_Adjust dialog;
  template <typename T>
  T* get(const char* name) {
    return dialog.findChild<T*>(name);
  }
};

TEST(EditAdjustDialog, OpensUnchangedAndWritesConfigOnlyOnOk) {
  {
    Adjust a;
    EXPECT_FALSE(a.get<QCheckBox>("cbtn_preview")->isChecked());
    // The dialog is not shown, so isVisible() would be false in any case; isVisibleTo() tells
    // whether the group itself is hidden.
    EXPECT_FALSE(a.get<QGroupBox>("gbox_before")->isVisibleTo(&a.dialog));
    EXPECT_EQ(pixelRed(a.dialog.getAfterImage(), 10, 3), pixelRed(a.page, 10, 3));
    a.get<QCheckBox>("cbtn_preview")->setChecked(true);
    a.get<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Cancel)->click();
  }
  // Getting the fallback -1 back shows that Cancel stored no value.
  EXPECT_EQ(getCfgValue("adjust", "preview", -1), -1);
  {
    Adjust a;
    a.get<QCheckBox>("cbtn_preview")->setChecked(true);
    a.get<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    EXPECT_EQ(a.dialog.result(), QDialog::Accepted);
  }
  EXPECT_EQ(getCfgValue("adjust", "preview", -1), 1);
  // OK stores both boxes, including the one left untouched.
  EXPECT_EQ(getCfgValue("adjust", "applyImg", -1), 0);
  Adjust a;
  EXPECT_TRUE(a.get<QCheckBox>("cbtn_preview")->isChecked());
  EXPECT_TRUE(a.get<QGroupBox>("gbox_before")->isVisibleTo(&a.dialog));
}

TEST(EditAdjustDialog, ChangesRecomputeAndSendWhileApplyIsTicked) {
  Adjust a;
  QSignalSpy sent(&a.dialog, &Dialog_ImgProc_Adjust::applyToImage);
  a.get<QSpinBox>("spin_brightness")->setValue(40);
  EXPECT_EQ(sent.count(), 0);
  // The page has red 10 at this pixel, and brightness 40 raises it to 50.
  EXPECT_EQ(pixelRed(a.dialog.getAfterImage(), 10, 3), 50);
  EXPECT_EQ(pixelRed(a.dialog.getBeforeImage(), 10, 3), 10);
  a.get<QCheckBox>("cbtn_applyImg")->setChecked(true);  // sends the current after image
  ASSERT_EQ(sent.count(), 1);
  EXPECT_EQ(sent.at(0).at(0).value<ZtImage>(), a.dialog.getAfterImage());
  a.get<QSpinBox>("spin_contrast")->setValue(5);
  EXPECT_EQ(sent.count(), 2);
  a.get<QDoubleSpinBox>("dspin_gamma")->setValue(1.2);
  EXPECT_EQ(sent.count(), 3);
  // Restore defaults: one recompute per changed control, and one more at the end, each sent.
  a.get<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::RestoreDefaults)->click();
  // Three signals so far, three for the controls that return to their defaults, and one from the
  // closing process().
  EXPECT_EQ(sent.count(), 7);
  EXPECT_EQ(pixelRed(a.dialog.getAfterImage(), 10, 3), 10);
  a.get<QCheckBox>("cbtn_applyImg")->setChecked(false);  // sends the before image
  EXPECT_EQ(sent.last().at(0).value<ZtImage>(), a.dialog.getBeforeImage());
}

TEST(EditAdjustDialog, RestoreAtDefaultsStillRecomputesOnce) {
  Adjust a;
  a.get<QCheckBox>("cbtn_applyImg")->setChecked(true);
  // Created after the tick, so the signal sent by ticking is not counted.
  QSignalSpy sent(&a.dialog, &Dialog_ImgProc_Adjust::applyToImage);
  a.get<QDialogButtonBox>("buttonBox")->button(QDialogButtonBox::RestoreDefaults)->click();
  EXPECT_EQ(sent.count(), 1);
}

}  // namespace

