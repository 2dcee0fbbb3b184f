// Auto-crop options: loading with clamps, OK and Cancel, Restore Defaults and the hover examples.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "edit_test_util.h"
#include "edit/dialog_imgproc_autocrop.h"
#include "frame/app_cfg.h"

namespace {

// Tests how the crop options travel between configuration, controls and result fields, and which
// example the pointer selects. Crop shows a dialog of fixed size, finds controls by object name
// and plays the user: press() clicks a dialog button, and hover() turns a point in a control into
// dialog coordinates and sends a move event there. Tests that depend on stored values save them
// before building Crop, because the dialog reads the configuration in its constructor.
struct Crop {
  Crop() {
    dialog.resize(600, 408);
    // Showing the dialog makes the layout place the controls, and hover() takes its points from
    // those places.
    dialog.show();
  }
  Dialog_ImgProc_AutoCrop dialog;
  template <typename T>
  T* get(const char* name) {
    return dialog.findChild<T*>(name);
  }
  void hover(const char* name, QPoint offset = QPoint(3, 3)) {
    QWidget* w = get<QWidget>(name);
    hoverAt(w->mapTo(&dialog, offset));
  }
  void hoverAt(QPoint p) {
    // The event goes straight to the dialog, so neither a real pointer nor mouse tracking is
    // involved.
    QMouseEvent move(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);
  }
  void press(QDialogButtonBox::StandardButton b) { get<QDialogButtonBox>("buttonBox")->button(b)->click(); }
};

TEST(EditAutoCrop, StoredValuesAreClampedAndWrittenBack) {
  // Noise lies below its minimum of 2 and threshold above its maximum of 255, while crop holds a
  // number other than 0 or 1 that has to read as true.
  saveCfgValue("autoCrop", "noise", 0);
  saveCfgValue("autoCrop", "threshold", 300);
  saveCfgValue("autoCrop", "crop", 5);
  saveCfgValue("autoCrop", "convex", 0);
  {
    Crop c;
    EXPECT_EQ(c.get<QSpinBox>("spin_noise")->value(), 2);
    EXPECT_EQ(c.get<QSpinBox>("spin_threshold")->value(), 255);
    EXPECT_TRUE(c.get<QCheckBox>("cbtn_crop")->isChecked());
    EXPECT_TRUE(c.get<QRadioButton>("rbtn_concave")->isChecked());
    EXPECT_TRUE(c.get<QRadioButton>("rbtn_autoColor")->isChecked());  // the other pair is its own
    EXPECT_EQ(c.dialog.threshold, 40);  // results hold the defaults until OK
    c.press(QDialogButtonBox::Ok);
    EXPECT_EQ(c.dialog.result(), QDialog::Accepted);
    EXPECT_EQ(c.dialog.threshold, 255);
    EXPECT_TRUE(c.dialog.crop);
    EXPECT_FALSE(c.dialog.convex);
  }
  // OK saves what the controls show, so the clamped numbers replace the stored ones and crop turns
  // from 5 into 1.
  EXPECT_EQ(getCfgValue("autoCrop", "noise", -1), 2);
  EXPECT_EQ(getCfgValue("autoCrop", "threshold", -1), 255);
  EXPECT_EQ(getCfgValue("autoCrop", "crop", -1), 1);
  EXPECT_EQ(getCfgValue("autoCrop", "convex", -1), 0);
}

TEST(EditAutoCrop, RestoreDefaultsThenCancelOrOk) {
  saveCfgValue("autoCrop", "deskew", 1);
  saveCfgValue("autoCrop", "indent", 12);
  {
    Crop c;
    c.press(QDialogButtonBox::RestoreDefaults);
    EXPECT_FALSE(c.get<QCheckBox>("cbtn_corrSkew")->isChecked());
    EXPECT_EQ(c.get<QSpinBox>("spin_indent")->value(), 5);
    c.press(QDialogButtonBox::Cancel);
    EXPECT_EQ(c.dialog.result(), QDialog::Rejected);
    // The field was not filled from the stored 1; without OK it keeps its initial false.
    EXPECT_FALSE(c.dialog.deskew);
  }
  // Neither Restore Defaults nor Cancel writes, so the values saved at the start are still there.
  EXPECT_EQ(getCfgValue("autoCrop", "deskew", -1), 1);
  EXPECT_EQ(getCfgValue("autoCrop", "indent", -1), 12);
  {
    Crop c;
    c.press(QDialogButtonBox::RestoreDefaults);
    c.press(QDialogButtonBox::Ok);
  }
  // Covers all nine keys, since OK writes each of them; flags read back as 0 or 1.
  const struct {
    const char* key;
    int value;
  } defaults[] = {{"crop", 0},     {"deskew", 0},    {"fillBlank", 0}, {"convex", 1}, {"autoColor", 1},
                  {"useAdvancedParam", 0}, {"threshold", 40}, {"noise", 8}, {"indent", 5}};
  for (const auto& d : defaults) EXPECT_EQ(getCfgValue("autoCrop", d.key, -1), d.value) << d.key;
}

TEST(EditAutoCrop, HoverExamples) {
  Crop c;
  auto* before = c.get<QLabel>("lab_imgBefore");
  auto* arrow = c.get<QLabel>("lab_arrow");
  EXPECT_TRUE(before->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_TRUE(arrow->pixmap(Qt::ReturnByValue).isNull());
  c.hover("cbtn_corrSkew");
  EXPECT_EQ(c.dialog.shownExample(), 1);
  // The first hover also brings up the arrow, which was blank until then.
  EXPECT_FALSE(arrow->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_EQ(before->pixmap(Qt::ReturnByValue).size(), QSize(100, 100));
  c.hover("cbtn_crop");
  EXPECT_EQ(c.dialog.shownExample(), 0);
  // Unchecked fill box: its radio buttons show the black-frame example.
  c.hover("rbtn_concave");
  EXPECT_EQ(c.dialog.shownExample(), 2);
  // From here on the radio buttons select their own examples instead of the general one.
  c.get<QGroupBox>("gbox_fillBlank")->setChecked(true);
  const struct {
    const char* control;
    int index;
  } radios[] = {{"rbtn_convex", 3}, {"rbtn_concave", 4}, {"rbtn_autoColor", 5}, {"rbtn_defaultColor", 6}};
  // The listed order repeats the indices 3 to 6 that the dialog gives its radio buttons.
  for (const auto& r : radios) {
    c.hover(r.control);
    EXPECT_EQ(c.dialog.shownExample(), r.index) << r.control;
  }
  c.hover("rbtn_convex");
  // A blank part of the checked box keeps the pair; outside the box (spin boxes, pictures) keeps it too.
  QWidget* box = c.get<QWidget>("gbox_fillBlank");
  // Two pixels from the lower right corner is inside the box but on none of its radio buttons.
  c.hoverAt(box->mapTo(&c.dialog, QPoint(box->width() - 2, box->height() - 2)));
  // Index 3 belongs to the box, so it stays; arriving from crop or deskew would have given 2.
  EXPECT_EQ(c.dialog.shownExample(), 3);
  c.hover("spin_indent");
  c.hover("lab_imgAfter");
  EXPECT_EQ(c.dialog.shownExample(), 3);
}

TEST(EditAutoCrop, PairsAreIndependent) {
  Crop c;
  // Ticking the box enables the radio buttons inside it, as for a user who is about to choose.
  c.get<QGroupBox>("gbox_fillBlank")->setChecked(true);
  c.get<QRadioButton>("rbtn_concave")->setChecked(true);
  // With one group for all four buttons, choosing concave would have cleared the colour choice.
  EXPECT_TRUE(c.get<QRadioButton>("rbtn_autoColor")->isChecked());
  c.get<QRadioButton>("rbtn_defaultColor")->setChecked(true);
  EXPECT_TRUE(c.get<QRadioButton>("rbtn_concave")->isChecked());
}

}  // namespace
