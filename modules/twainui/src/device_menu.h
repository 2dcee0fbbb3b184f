// Pop-up menu of scanners and their settings schemes: one submenu per device, one checkable entry per scheme.
#ifndef DEVICE_MENU_H
#define DEVICE_MENU_H

#include <mutex>
#include <vector>

#include <QList>
#include <QMenu>
#include <QString>

class QAction;
class QActionGroup;
class dev_que;

// Built and used on the UI thread. Device submenus are never removed: devices that go away stay,
// greyed out. At most one scheme entry of the whole menu is ticked.
class device_menu : public QMenu {
  Q_OBJECT

 public:
  struct _pop_menu {
    QMenu* menu;                    // owned by this menu through Qt parenthood
    std::vector<QAction*> actions;  // owned by the action group
  };

  explicit device_menu(QWidget* parent = nullptr);
  device_menu(const QString& title, QWidget* parent = nullptr);
  ~device_menu() override;

  // Rebuilds the menu from the queue's scanners and their scheme files; null or empty greys out all.
  void deviceMenuUpdate(dev_que* que);
  // Appends the names of the enabled devices, in entry order.
  void get_online_devices(QList<QString>& names);
  QMenu* find_device_menu(const QString& name);
  QAction* find_device_config(const QString& device, const QString& opt);
  void setOptionChecked(const QString& device, const QString& opt, bool tick);
  void connectedDevice(const QString& name);
  void disconnectedDevice(const QString& name);

 signals:
  void scanOptionsChanged(const QString& device, const QString& opt, bool checked_now);

 private slots:
  void on_act_triggered(QAction* act);

 private:
  void init();
  // The entry of device `name`; call with the lock held.
  _pop_menu* findEntryLocked(const QString& name);

  std::vector<_pop_menu> menus_;
  QAction* cur_action_ = nullptr;
  QAction* none_action_ = nullptr;
  QActionGroup* group_ = nullptr;
  std::mutex lock_;
};

#endif
