// Pop-up menu of scanners and their settings schemes: updates from the device queue, look-ups and ticks.
#include "device_menu.h"

#include <string>

#include <QAction>
#include <QActionGroup>
#include <QVariant>

#include "dev_que.h"
#include "gb_json.h"

namespace {
// Keeps one submenu per scanner name with one checkable entry per scheme. deviceMenuUpdate() fills
// menus_ from the queue, the look-ups search it by submenu title and entry text, and a click comes
// back through the action group to on_act_triggered(), which emits scanOptionsChanged().
// cur_action_ remembers the ticked entry, so that a second click on it can be told from a first.
const char kDeviceNameProperty[] = "device_name";
}

device_menu::device_menu(QWidget* parent) : QMenu(parent) { init(); }

device_menu::device_menu(const QString& title, QWidget* parent) : QMenu(title, parent) { init(); }

device_menu::~device_menu() = default;

void device_menu::init() {
  // Qt's action groups are exclusive by default, so ticking one scheme unticks the other even when
  // that one sits under another device.
  group_ = new QActionGroup(this);
  deviceMenuUpdate(nullptr);
  connect(group_, &QActionGroup::triggered, this, &device_menu::on_act_triggered);
}

device_menu::_pop_menu* device_menu::findEntryLocked(const QString& name) {
  for (_pop_menu& entry : menus_) {
    if (entry.menu->title() == name) return &entry;
  }
  return nullptr;
}

void device_menu::deviceMenuUpdate(dev_que* que) {
  std::lock_guard<std::mutex> hold(lock_);
  cur_action_ = nullptr;
  if (none_action_) {
    removeAction(none_action_);
    delete none_action_;
    none_action_ = nullptr;
  }
  for (_pop_menu& entry : menus_) entry.menu->setEnabled(false);

  if (!que || que->scanners().empty()) {
    // The placeholder is shown only while no device has been listed yet; after that the greyed
    // submenus stand in its place.
    if (menus_.empty()) {
      none_action_ = addAction(tr("no device"));
      none_action_->setEnabled(false);
    }
    return;
  }

  for (const dev_que::_scanner& scanner : que->scanners()) {
    const QString name = QString::fromUtf8(scanner.name.c_str());
    QMenu* menu = nullptr;
    for (auto it = menus_.begin(); it != menus_.end(); ++it) {
      if (it->menu->title() != name) continue;
      // Reused: its old entries leave the submenu and the group (the objects stay with the group).
      menu = it->menu;
      for (QAction* act : it->actions) {
        menu->removeAction(act);
        group_->removeAction(act);
      }
      // The entry is pushed again below, so the queue's scanners end up last, in queue order: with
      // A and B stored and only A queued, menus_ becomes B, A. The loop must stop here because
      // erase() invalidates the iterator.
      menus_.erase(it);
      break;
    }
    if (!menu) menu = addMenu(name);
    menu->setEnabled(true);
    menu->setToolTipsVisible(true);

    _pop_menu entry{menu, {}};
    gb::scanner_cfg* cfg = scanner.cfg;
    if (cfg) {
      cfg->add_ref();
      std::vector<std::string> schemes;
      cfg->get_all_schemes(schemes);
      const std::string current = cfg->get_current_scheme_name();
      const bool currentDevice = scanner.name == que->opened_scanner_name();
      for (const std::string& scheme : schemes) {
        QAction* act = group_->addAction(QString::fromUtf8(scheme.c_str()));
        act->setProperty(kDeviceNameProperty, name);
        act->setCheckable(true);
        // Only the opened device's current scheme is ticked, as the group allows a single tick for
        // the whole menu.
        if (currentDevice && scheme == current) {
          act->setChecked(true);
          cur_action_ = act;
        }
        menu->addAction(act);
        entry.actions.push_back(act);
      }
      cfg->release();
    }
    menus_.push_back(entry);
  }
}

void device_menu::get_online_devices(QList<QString>& names) {
  std::lock_guard<std::mutex> hold(lock_);
  for (const _pop_menu& entry : menus_) {
    if (entry.menu->isEnabled()) names.append(entry.menu->title());
  }
}

QMenu* device_menu::find_device_menu(const QString& name) {
  std::lock_guard<std::mutex> hold(lock_);
  _pop_menu* entry = findEntryLocked(name);
  return entry ? entry->menu : nullptr;
}

QAction* device_menu::find_device_config(const QString& device, const QString& opt) {
  std::lock_guard<std::mutex> hold(lock_);
  _pop_menu* entry = findEntryLocked(device);
  if (!entry) return nullptr;
  for (QAction* act : entry->actions) {
    if (act->text() == opt) return act;
  }
  return nullptr;
}

void device_menu::setOptionChecked(const QString& device, const QString& opt, bool tick) {
  // Takes no lock here, because find_device_config() locks the same non-recursive mutex.
  QAction* act = find_device_config(device, opt);
  if (!act) {
    if (tick) cur_action_ = nullptr;
    return;
  }
  // setChecked() does not raise triggered(), so a tick set by code emits no scanOptionsChanged().
  act->setChecked(tick);
  if (tick)
    cur_action_ = act;
  else if (cur_action_ == act)
    cur_action_ = nullptr;
}

void device_menu::connectedDevice(const QString& name) {
  QMenu* menu = find_device_menu(name);
  if (menu) menu->setEnabled(true);
}

void device_menu::disconnectedDevice(const QString& name) {
  QMenu* menu = find_device_menu(name);
  if (menu) menu->setEnabled(false);
}

void device_menu::on_act_triggered(QAction* act) {
  const QString device = act->property(kDeviceNameProperty).toString();
  const QString opt = act->text();
  // An exclusive group reports a click on its ticked entry but leaves it ticked, so the untick is
  // done by hand.
  if (act == cur_action_) {
    act->setChecked(false);
    cur_action_ = nullptr;
    emit scanOptionsChanged(device, opt, false);
  } else {
    cur_action_ = act;
    emit scanOptionsChanged(device, opt, true);
  }
}
