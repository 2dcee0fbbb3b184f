// Fixture of the settings dialog tests: the real backend bound by name, an open simulated scanner, the
// driver's record of SETs, a table that can refuse chosen options, and answering of modal boxes.
#ifndef SETTINGS_FIXTURE_H
#define SETTINGS_FIXTURE_H

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QTranslator>

#include "dialog_input.h"
#include "gb_json.h"
#include "sane_api_by_name.h"
#include "sane_ex.h"
#include "tarlumo.h"
#include "twainui_test_util.h"
#include "ui/ui_test_util.h"
#include "wexadriver_sim.h"
#include "zt_settingdialog.h"

namespace settings_test {

const char kDeviceName[] = "WexaScan WS-7160 #1";
const char kCatalogue[] = R"({"devices": [
  {"name": "WexaScan WS-7160 #1", "model": "WS-7160", "serial": "WS7160SIM0001", "firmware": "SIM-1.0.0",
   "boot-time": "2024-01-02 08:00:00", "pid": 29024, "sheets": 3, "total-count": 42, "roller-count": 7}
]})";

// Option SETs refused by the wrapped table: option name -> status given instead of the backend's answer.
struct Refusal {
  std::string name;
  SANE_Status status;
};
inline std::vector<Refusal>& refusals() {
  static std::vector<Refusal> list;
  return list;
}
inline SANEAPI& realApi() {
  static SANEAPI api{};
  return api;
}
inline SANE_Status refusingControl(SANE_Handle h, SANE_Int option, SANE_Action action, void* value, SANE_Int* info) {
  if (action == SANE_ACTION_SET_VALUE && option > 0) {
    const SANE_Option_Descriptor* d = realApi().sane_get_option_descriptor_api(h, option);
    for (const Refusal& r : refusals()) {
      if (d && d->name && r.name == d->name) {
        if (info) *info = 0;
        return r.status;
      }
    }
  }
  return realApi().sane_control_option_api(h, option, action, value, info);
}

using ui_test::waitFor;

// Answers every modal window that opens while it lives: message boxes are recorded (title, text) and
// answered with `button`; an input dialog gets `inputText` and is confirmed.
class ModalAnswerer {
 public:
  explicit ModalAnswerer(QMessageBox::StandardButton button = QMessageBox::Ok, QString inputText = QString())
      : button_(button), input_(std::move(inputText)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == last_) return;
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        last_ = modal;
        titles.push_back(box->windowTitle());
        texts.push_back(box->text());
        QAbstractButton* answer = box->button(button_);
        if (!answer) answer = box->button(QMessageBox::Ok);
        QMetaObject::invokeMethod(box, [answer] { answer->click(); }, Qt::QueuedConnection);
      } else if (auto* input = qobject_cast<Dialog_Input*>(modal)) {
        last_ = modal;
        QString text = input_;
        QMetaObject::invokeMethod(input, [input, text] {
          input->setEditText(text);
          input->accept();
        }, Qt::QueuedConnection);
      }
    });
    timer_.start(10);
  }
  std::vector<QString> titles;
  std::vector<QString> texts;

 private:
  QMessageBox::StandardButton button_;
  QString input_;
  // Guarded, so that a new box allocated where an answered one was is not taken for it.
  QPointer<QWidget> last_;
  QTimer timer_;
};

// The backend loaded and bound like the SANE client library does, with one open device.
class SettingsTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The cases are written for a user of the default language; the pack starts in the locale's.
    lang_set_code_page(LANG_CODE_PAGE_ZH_CN);
    library_ = dlopen(WEXASANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
    const std::string missing = bindSaneApiByName(library_, &api_);
    ASSERT_TRUE(missing.empty()) << missing;
    SANE_Int version = 0;
    ASSERT_EQ(api_.sane_init_api(&version, nullptr), SANE_STATUS_GOOD);
    inited_ = true;
    ASSERT_EQ(api_.sane_open_api(kDeviceName, &handle_), SANE_STATUS_GOOD);
    realApi() = api_;
    refusals().clear();
    wexadriver_sim_clear_records(driverHandle());
    cfgPath_ = home_.file("WS-7160.cfg");
    cfg_ = new gb::scanner_cfg();
    cfg_->load_file(cfgPath_.c_str());
  }

  void TearDown() override {
    if (dialog_) delete dialog_.data();
    if (cfg_) cfg_->release();
    if (handle_) api_.sane_close_api(handle_);
    if (inited_) api_.sane_exit_api();
    if (library_) dlclose(library_);
    refusals().clear();
  }

  // The driver's handle of the open device (the backend's handle mapping is its own inverse).
  void* driverHandle() const {
    const uint64_t h = reinterpret_cast<uintptr_t>(handle_);
    return reinterpret_cast<void*>(static_cast<uintptr_t>(h ^ (h >> 32)));
  }

  // Every SET the driver received since the last clear, as (option, value hex, cur) objects.
  QJsonArray recordedSets() const {
    long room = 0;
    wexadriver_sim_recorded_sets(driverHandle(), nullptr, &room);
    std::vector<char> text(static_cast<size_t>(room) + 1, 0);
    room = static_cast<long>(text.size());
    wexadriver_sim_recorded_sets(driverHandle(), text.data(), &room);
    return QJsonDocument::fromJson(QByteArray(text.data())).array();
  }
  std::vector<std::string> setOptionNames() const {
    std::vector<std::string> names;
    for (const QJsonValue& v : recordedSets()) names.push_back(v.toObject()["option"].toString().toStdString());
    return names;
  }
  void clearRecords() { wexadriver_sim_clear_records(driverHandle()); }

  // Option number and descriptor of a named option.
  int optionNumber(const char* name) {
    SANE_Int count = 0;
    api_.sane_control_option_api(handle_, 0, SANE_ACTION_GET_VALUE, &count, nullptr);
    for (int i = 1; i < count; ++i) {
      const SANE_Option_Descriptor* d = api_.sane_get_option_descriptor_api(handle_, i);
      if (d && d->name && strcmp(d->name, name) == 0) return i;
    }
    return -1;
  }
  SANE_Word getWord(const char* name) {
    SANE_Word word = 0;
    api_.sane_control_option_api(handle_, optionNumber(name), SANE_ACTION_GET_VALUE, &word, nullptr);
    return word;
  }
  std::string getText(const char* name) {
    char text[1024] = {0};
    api_.sane_control_option_api(handle_, optionNumber(name), SANE_ACTION_GET_VALUE, text, nullptr);
    text[sizeof text - 1] = '\0';
    return text;
  }
  SANE_Status setWord(const char* name, SANE_Word word) {
    return api_.sane_control_option_api(handle_, optionNumber(name), SANE_ACTION_SET_VALUE, &word, nullptr);
  }
  SANE_Status setText(const char* name, const std::string& text) {
    std::vector<char> buffer(text.size() + 512, 0);
    memcpy(buffer.data(), text.data(), text.size());
    return api_.sane_control_option_api(handle_, optionNumber(name), SANE_ACTION_SET_VALUE, buffer.data(), nullptr);
  }

  // The backend translates option titles and lists when it opens a device: the device is opened again in
  // the language, and the dialog's translation installed.
  void openInLanguage(int codePage, const char* language, QTranslator& translator) {
    api_.sane_close_api(handle_);
    api_.sane_exit_api();
    lang_set_code_page(codePage);
    SANE_Int version = 0;
    ASSERT_EQ(api_.sane_init_api(&version, nullptr), SANE_STATUS_GOOD);
    ASSERT_EQ(api_.sane_open_api(kDeviceName, &handle_), SANE_STATUS_GOOD);
    ASSERT_TRUE(translator.load(QString(":translation/TwainUI_%1.qm").arg(language)));
    QCoreApplication::installTranslator(&translator);
  }

  // Opens the dialog; `refusing` routes control_option through the refusal table.
  zt_settingdialog* openDialog(bool showScan = false, bool refusing = false) {
    SANEAPI api = api_;
    if (refusing) api.sane_control_option_api = &refusingControl;
    dialog_ = new zt_settingdialog(nullptr, handle_, &api, showScan, kDeviceName, cfg_,
                                   [this](ui_result r) { results_.push_back(r); }, nullptr, nullptr);
    dialog_->show();
    return dialog_.data();
  }

  // The value widgets of a named option.
  QVector<QWidget*> widgetsOf(const char* name) {
    QVector<QWidget*> found;
    const int id = optionNumber(name);
    for (QWidget* w : dialog_->findChildren<QWidget*>()) {
      if (w->property("controls_id").isValid() && w->property("controls_id").toInt() == id &&
          !qobject_cast<QAbstractButton*>(w))
        found.push_back(w);
      else if (qobject_cast<QCheckBox*>(w) && w->property("controls_id").toInt() == id)
        found.push_back(w);
    }
    return found;
  }
  template <class T>
  T* widgetOf(const char* name) {
    for (QWidget* w : widgetsOf(name)) {
      if (T* t = qobject_cast<T*>(w)) return t;
    }
    return nullptr;
  }

  twainui_test::TempFolder home_;
  std::string cfgPath_;
  void* library_ = nullptr;
  bool inited_ = false;
  SANEAPI api_{};
  SANE_Handle handle_ = nullptr;
  gb::scanner_cfg* cfg_ = nullptr;
  QPointer<zt_settingdialog> dialog_;
  std::vector<ui_result> results_;
};

}  // namespace settings_test

#endif
