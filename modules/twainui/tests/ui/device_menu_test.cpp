// Tests of the device menu: the "no device" entry, updates from the device queue, ticks across devices.
#include <gtest/gtest.h>

#include <QAction>
#include <QSignalSpy>

#include "dev_que.h"
#include "device_menu.h"
#include "gb_json.h"
#include "twainui_test_util.h"

namespace {

using twainui_test::Held;

// A scheme file with the default scheme and the named ones; `current` selected when given.
gb::scanner_cfg* schemeFile(const std::vector<std::string>& names, const char* current = nullptr) {
  gb::scanner_cfg* cfg = new gb::scanner_cfg();
  for (const std::string& name : names) {
    Held<gb::sane_config_schm> scheme(new gb::sane_config_schm());
    cfg->add_scheme(scheme.get(), name.c_str());
  }
  if (current) cfg->select_scheme(current);
  return cfg;
}

// The default scheme as the menu shows it: its translated display name.
QString defaultName() { return QCoreApplication::translate("QObject", "default_setting"); }

QStringList texts(const QList<QAction*>& actions) {
  QStringList out;
  for (QAction* act : actions) out << act->text();
  return out;
}

QStringList schemeTexts(device_menu& menu, const QString& device) {
  QMenu* sub = menu.find_device_menu(device);
  return sub ? texts(sub->actions()) : QStringList();
}

int tickedCount(device_menu& menu) {
  int ticked = 0;
  for (QAction* top : menu.actions()) {
    if (!top->menu()) continue;
    for (QAction* act : top->menu()->actions()) ticked += act->isChecked() ? 1 : 0;
  }
  return ticked;
}

TEST(DeviceMenu, NewMenuShowsOnlyTheDisabledNoDeviceEntry) {
  device_menu menu(nullptr);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions()[0]->text(), "no device");
  EXPECT_FALSE(menu.actions()[0]->isEnabled());
  device_menu titled("Scanners", nullptr);
  EXPECT_EQ(titled.title(), "Scanners");
  EXPECT_EQ(titled.actions().size(), 1);
}

TEST(DeviceMenu, UpdatesListDevicesAndTheirSchemes) {
  device_menu menu(nullptr);
  Held<gb::scanner_cfg> a(schemeFile({"fine", "fast"}, "fast"));
  Held<gb::scanner_cfg> b(schemeFile({"photo"}));
  {
    dev_que que;
    que.add_scanner("A - 1", "A 1", true, a.get());
    que.set_opened_scanner_name("A - 1");
    menu.deviceMenuUpdate(&que);
  }
  // The "no device" entry is gone; A's schemes follow the default scheme, the current one ticked.
  EXPECT_EQ(texts(menu.actions()), QStringList{"A - 1"});
  EXPECT_EQ(schemeTexts(menu, "A - 1"),
            (QStringList{defaultName(), "fine", "fast"}));
  QAction* fast = menu.find_device_config("A - 1", "fast");
  ASSERT_NE(fast, nullptr);
  EXPECT_TRUE(fast->isChecked());
  EXPECT_EQ(fast->property("device_name").toString(), "A - 1");

  {
    dev_que que;
    que.add_scanner("B - 1", "B 1", true, b.get());
    que.add_scanner("A - 1", "A 1", true, a.get());
    menu.deviceMenuUpdate(&que);
  }
  // Same device twice: one submenu, schemes once, moved to the end of the entries.
  EXPECT_EQ(schemeTexts(menu, "A - 1").size(), 3);
  QList<QString> online;
  menu.get_online_devices(online);
  EXPECT_EQ(online, (QList<QString>{"B - 1", "A - 1"}));
  EXPECT_EQ(texts(menu.actions()).size(), 2);

  {
    dev_que que;
    que.add_scanner("B - 1", "B 1", true, b.get());
    menu.deviceMenuUpdate(&que);
  }
  online.clear();
  menu.get_online_devices(online);
  EXPECT_EQ(online, QList<QString>{"B - 1"});  // A is greyed out but kept
  ASSERT_NE(menu.find_device_menu("A - 1"), nullptr);
  EXPECT_FALSE(menu.find_device_menu("A - 1")->isEnabled());

  menu.deviceMenuUpdate(nullptr);
  online.clear();
  menu.get_online_devices(online);
  EXPECT_TRUE(online.isEmpty());
  EXPECT_EQ(texts(menu.actions()).size(), 2);  // no "no device" entry once devices were listed
  EXPECT_FALSE(texts(menu.actions()).contains("no device"));

  menu.connectedDevice("A - 1");
  EXPECT_TRUE(menu.find_device_menu("A - 1")->isEnabled());
  menu.disconnectedDevice("A - 1");
  EXPECT_FALSE(menu.find_device_menu("A - 1")->isEnabled());
  menu.connectedDevice("nobody");  // nothing happens
  EXPECT_EQ(menu.find_device_menu("nobody"), nullptr);
  EXPECT_EQ(menu.find_device_config("A - 1", "nothing"), nullptr);
  EXPECT_EQ(menu.find_device_config("nobody", "fast"), nullptr);
}

TEST(DeviceMenu, ChoosingTicksOneEntryAcrossDevicesAndAgainClears) {
  device_menu menu(nullptr);
  Held<gb::scanner_cfg> a(schemeFile({"fine"}));
  Held<gb::scanner_cfg> b(schemeFile({"photo"}));
  dev_que que;
  que.add_scanner("A - 1", "A 1", true, a.get());
  que.add_scanner("B - 1", "B 1", true, b.get());
  menu.deviceMenuUpdate(&que);
  EXPECT_EQ(tickedCount(menu), 0);  // no current device in the queue

  QSignalSpy changed(&menu, &device_menu::scanOptionsChanged);
  menu.find_device_config("A - 1", "fine")->trigger();
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0], (QList<QVariant>{"A - 1", "fine", true}));
  EXPECT_EQ(tickedCount(menu), 1);

  menu.find_device_config("B - 1", "photo")->trigger();
  EXPECT_EQ(changed[1], (QList<QVariant>{"B - 1", "photo", true}));
  EXPECT_EQ(tickedCount(menu), 1);
  EXPECT_TRUE(menu.find_device_config("B - 1", "photo")->isChecked());

  menu.find_device_config("B - 1", "photo")->trigger();  // the ticked one again
  EXPECT_EQ(changed[2], (QList<QVariant>{"B - 1", "photo", false}));
  EXPECT_EQ(tickedCount(menu), 0);
}

TEST(DeviceMenu, SetOptionChecked) {
  device_menu menu(nullptr);
  Held<gb::scanner_cfg> a(schemeFile({"fine", "fast"}));
  dev_que que;
  que.add_scanner("A - 1", "A 1", true, a.get());
  menu.deviceMenuUpdate(&que);
  QSignalSpy changed(&menu, &device_menu::scanOptionsChanged);

  menu.setOptionChecked("A - 1", "fine", true);
  EXPECT_TRUE(menu.find_device_config("A - 1", "fine")->isChecked());
  menu.setOptionChecked("A - 1", "fast", true);
  EXPECT_EQ(tickedCount(menu), 1);
  menu.setOptionChecked("A - 1", "fast", false);
  EXPECT_EQ(tickedCount(menu), 0);
  // Unticked programmatically, choosing it again ticks it (it is no longer the current entry).
  menu.find_device_config("A - 1", "fast")->trigger();
  EXPECT_EQ(changed.last(), (QList<QVariant>{"A - 1", "fast", true}));
  menu.setOptionChecked("A - 1", "missing", true);  // clears the current entry
  menu.find_device_config("A - 1", "fast")->trigger();
  EXPECT_EQ(changed.last()[2].toBool(), true);
  EXPECT_EQ(changed.count(), 2);  // setOptionChecked itself emits nothing
}

}  // namespace
