// The scanner front without a scanner: callbacks to signals, the abnormal-page answer, and the dialog.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>

#include "mainwindow/device_user.h"
#include "mainwindow/dialog_abnormalimage.h"
#include "mainwindow_test_util.h"

namespace {

// Calls the static callbacks of DeviceUser by hand, with the object itself as the last argument,
// and counts the signals that come out. The second test runs the abnormal-page dialog and has a
// timer press its buttons or close it. Both turn on the same two answers, reserve and discard: a
// slot writes one through the signal's result pointer, and the dialog returns one from getResult.
TEST(AppDeviceUser, CallbacksBecomeSignals) {
  DeviceUser user(nullptr, nullptr, QString());
  QSignalSpy pages(&user, &DeviceUser::newImage);
  QSignalSpy working(&user, &DeviceUser::scanWorkingEvent);
  QSignalSpy finished(&user, &DeviceUser::scanFinishEvent);
  ZtUInt answer = ZTSANE_IMAGE_RESERVE;
  // Connected without a context object, the lambda runs inside the emit, so *result is filled
  // before the callback goes on to return it.
  QObject::connect(&user, &DeviceUser::abnormalImage, [&answer](void*, ZtUInt* result) { *result = answer; });

  EXPECT_EQ(DeviceUser::DeviceImageFunc(nullptr, nullptr, ZTSANE_IMAGETYPE_NORMAL, &user), 0u);
  EXPECT_EQ(pages.count(), 1);
  EXPECT_EQ(DeviceUser::DeviceImageFunc(nullptr, nullptr, ZTSANE_IMAGETYPE_ABNORMAL, &user), ZTSANE_IMAGE_RESERVE);
  EXPECT_EQ(pages.count(), 2);  // a kept page reaches newImage once
  answer = ZTSANE_IMAGE_DISCARD;
  EXPECT_EQ(DeviceUser::DeviceImageFunc(nullptr, nullptr, ZTSANE_IMAGETYPE_ABNORMAL, &user), ZTSANE_IMAGE_DISCARD);
  EXPECT_EQ(pages.count(), 2);  // a discarded page never does

  DeviceUser::DeviceEventFunc(nullptr, ZTSANE_EVENT_SCANWORKING, &user);
  DeviceUser::DeviceEventFunc(nullptr, ZTSANE_EVENT_SCANFINISH, &user);
  // Event 7 is neither of the two above: both counters must still read one after it.
  DeviceUser::DeviceEventFunc(nullptr, 7, &user);
  EXPECT_EQ(working.count(), 1);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(user.Close(), ZTSANE_ERR_FAIL);  // nothing open
  EXPECT_EQ(user.Clear(), 0u);
}

TEST(AppDeviceUser, AbnormalPageDialogAnswers) {
  ZtImage image = mw_test::makeImage(64, 48);
  struct Case {
    const char* button;
    int result;
  } cases[] = {{"pushButton_reserve", ZTSANE_IMAGE_RESERVE}, {"pushButton_discard", ZTSANE_IMAGE_DISCARD}, {"", ZTSANE_IMAGE_DISCARD}};
  // The empty name is the case of closing the window without a button, which must count as
  // discard.
  for (const Case& c : cases) {
    Dialog_AbnormalImage dialog(image, nullptr);
    EXPECT_EQ(dialog.size(), QSize(820, 550));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    const QString name = c.button;
    // Started before exec(), which blocks in its own event loop until the dialog ends.
    QTimer::singleShot(50, &dialog, [&dialog, name] {
      if (name.isEmpty()) {
        dialog.close();
        return;
      }
      QTest::mouseClick(dialog.findChild<QWidget*>(name), Qt::LeftButton);
    });
    dialog.exec();
    EXPECT_EQ(dialog.getResult(), c.result) << c.button;
  }
  ZtBase_DestroyImage(image);
}

}  // namespace
