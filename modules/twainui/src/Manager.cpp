// The dialog manager: request operations on any thread, their slots on the UI thread, translations.
#include "Manager.h"

#include <stdint.h>
#include <string.h>

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <QWidget>

#include "dialog_abnormal_img_select.h"
#include "dialog_device_select.h"
#include "dialog_progress_ui.h"
#include "dialog_source_select.h"
#include "dialog_twain_source_select.h"
#include "dllmain.h"
#include "tarlumo.h"
#include "zt_settingdialog.h"

namespace {

// Window flags of the message box: stay on top with the window-type bits 0x1B.
const Qt::WindowFlags kMessageBoxFlags(0x4001B);
// A settings dialog without parent only stays on top.
const Qt::WindowFlags kSettingFlagsWithoutParent(0x40000);

Manager* g_current = nullptr;  // guarded by Manager::progressLock()

unsigned long long threadIdOf() { return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(QThread::currentThreadId())); }

}  // namespace

std::mutex& Manager::progressLock() {
  static std::mutex lock;
  return lock;
}

Manager* Manager::currentLocked() { return g_current; }

Manager::Manager() : QObject(nullptr) {
  qRegisterMetaType<ZtImage>("ZtImage");
  connect(this, &Manager::init, this, &Manager::on_init);
  connect(this, &Manager::createDeviceSelect, this, &Manager::on_createDeviceSelect);
  connect(this, &Manager::createSettingUi, this, &Manager::on_createSettingUi);
  connect(this, &Manager::createProgressUi, this, &Manager::on_createProgressUi);
  connect(this, &Manager::createMessageBoxUi, this, &Manager::on_createMessageBoxUi);
  connect(this, &Manager::createTwainSrcUi, this, &Manager::on_createTwainSrcUi);
  connect(this, &Manager::createSaneSrcUi, this, &Manager::on_createSaneSrcUi);
  connect(this, &Manager::createAbnormalImgUi, this, &Manager::on_createAbnormalImgUi);
  connect(this, &Manager::deleteSettingUi, this, &Manager::on_deleteSettingUi);
  connect(this, &Manager::deleteProgressUi, this, &Manager::on_deleteProgressUi);
  connect(this, &Manager::deleteMessageBoxUi, this, &Manager::on_deleteMessageBoxUi);
  {
    std::lock_guard<std::mutex> hold(progressLock());
    g_current = this;
  }
  emit init();
}

Manager::~Manager() {
  {
    std::lock_guard<std::mutex> hold(progressLock());
    if (g_current == this) g_current = nullptr;
  }
  // Dialogs normally go before the Manager; one still open must not outlive the pointer it keeps to it.
  on_deleteProgressUi(nullptr);
  on_deleteSettingUi(nullptr);
  QCoreApplication::removeTranslator(&m_translator);
  QCoreApplication::removeTranslator(&m_qtTranslator);
}

void Manager::runOnManagerThread(const std::function<void()>& work) {
  if (QThread::currentThread() == thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection);
}

// ---- request operations (caller's thread) ----

int Manager::showDeviceSelect(const std::vector<_dev_que_ui>& devices) {
  int chosen = -1;
  runOnManagerThread([&] {
    m_devices = devices;
    emit createDeviceSelect(nullptr);
    chosen = m_devId;
  });
  return chosen;
}

int Manager::showSettingUi(void* handle, void* parent, _sane_api* api, const char* devName, gb::scanner_cfg* cfg,
                           bool showScan, std::function<void(ui_result)> callback,
                           std::function<void(int, void*, int)>* notify) {
  runOnManagerThread([&] {
    m_saneHandle = handle;
    m_settingParent = static_cast<QWidget*>(parent);
    if (api)
      m_saneApi = *api;
    else
      memset(&m_saneApi, 0, sizeof m_saneApi);
    m_devName = devName ? devName : "";
    m_scannerCfg = cfg;
    m_showScan = showScan;
    m_settingCallback = std::move(callback);
    m_settingNotify = notify;
    emit createSettingUi(nullptr);
  });
  InfoLog(twainui_log(), "[Manager::showSettingUi] emit createSettingUi(%llu)", threadIdOf());
  return 0;
}

int Manager::showProgressUi(void* parent, std::function<void(ui_result)> callback,
                            std::function<void(int, void*, int)>* notify) {
  runOnManagerThread([&] {
    m_progressParent = static_cast<QWidget*>(parent);
    {
      std::lock_guard<std::mutex> hold(progressLock());
      m_progressCallback = std::move(callback);
      m_progressNotify = notify;
      ++m_progressGeneration;
    }
    emit createProgressUi(nullptr);
  });
  InfoLog(twainui_log(), "[Manager::showProgressUi] emit createProgressUi(%llu)", threadIdOf());
  InfoLog(twainui_log(), "[Manager::showProgressUi] Exit Message Loop");
  return 0;
}

int Manager::showMessageBoxUi(void* parent, int, void* text, int) {
  runOnManagerThread([&] {
    m_msgBoxParent = static_cast<QWidget*>(parent);
    m_msgBoxText = text ? static_cast<const char*>(text) : "";
    emit createMessageBoxUi(nullptr);
  });
  return 0;
}

int Manager::showTwainSrcUi(const TW_IDENTITY* sources, unsigned int count, const char* name, QWidget* parent,
                            TW_IDENTITY* chosen) {
  runOnManagerThread([&] {
    m_twainParent = parent;
    m_twainSources.clear();
    if (sources) m_twainSources.assign(sources, sources + count);
    m_twainName = name ? name : "";
    memset(&m_twainChosen, 0, sizeof m_twainChosen);
    emit createTwainSrcUi(nullptr);
    if (chosen) *chosen = m_twainChosen;
  });
  return 0;
}

int Manager::showSaneSrcUi(const char** names, const char** libraries, QWidget* parent, ZtDll__** dll,
                           _sane_api* api, char* name, unsigned int size) {
  bool accepted = false;
  runOnManagerThread([&] {
    m_saneSources.clear();
    for (size_t i = 0; names && libraries && names[i] && libraries[i]; ++i)
      m_saneSources.emplace_back(names[i], libraries[i]);
    m_saneParent = parent;
    m_saneDll = nullptr;
    memset(&m_saneChosenApi, 0, sizeof m_saneChosenApi);
    m_saneChosenName.clear();
    m_saneAccepted = false;
    emit createSaneSrcUi(nullptr);
    accepted = m_saneAccepted;
    if (dll) *dll = m_saneDll;
    if (api) *api = m_saneChosenApi;
    if (name && size > 0) {
      const size_t kept = std::min<size_t>(m_saneChosenName.size(), size - 1);
      memcpy(name, m_saneChosenName.data(), kept);
      name[kept] = '\0';
    }
  });
  return accepted ? 0 : -2;
}

int Manager::showAbnormalImgUi(SANE_Image* image) {
  ZtImage wrapped = nullptr;
  if (image && image->data && image->param.pixels_per_line > 0 && image->param.lines > 0 &&
      image->param.bytes_per_line > 0) {
    ZtUInt type = 0;  // refused by the base library: no image is made
    if (image->param.format == SANE_FRAME_GRAY && image->param.depth == 1)
      type = ZTBASE_IMGTYPE_BINARY;
    else if (image->param.format == SANE_FRAME_GRAY && image->param.depth == 8)
      type = ZTBASE_IMGTYPE_GRAY;
    else if (image->param.format == SANE_FRAME_RGB)
      type = ZTBASE_IMGTYPE_RGB;
    const ZtImageInfo info{static_cast<ZtUInt>(image->param.pixels_per_line),
                           static_cast<ZtUInt>(image->param.lines), type,
                           static_cast<ZtUInt>(image->param.bytes_per_line), ZTBASE_IMGORIGIN_TOP};
    if (ZtBase_CreateImageWithData(image->data, &info, &wrapped) != ZTBASE_ERR_OK) wrapped = nullptr;
  }
  // Without an image there is nothing to show: the page counts as discarded.
  if (!wrapped) return 0;
  int answer = 0;
  runOnManagerThread([&] {
    emit createAbnormalImgUi(nullptr, wrapped);
    answer = m_abnormalSelect;
  });
  ZtBase_DestroyImage(wrapped);
  return answer;
}

void Manager::closeSettingUi() { emit deleteSettingUi(nullptr); }
void Manager::closeProgressUi() {
  // The request names the dialog open now: queued behind a newer progress request, it must not close
  // the newer window.
  unsigned generation;
  {
    std::lock_guard<std::mutex> hold(progressLock());
    generation = m_progressGeneration;
  }
  emit deleteProgressUi(reinterpret_cast<void*>(static_cast<uintptr_t>(generation)));
}
void Manager::closeMessageBoxUi() { emit deleteMessageBoxUi(nullptr); }

void Manager::clear_functions() {
  {
    std::lock_guard<std::mutex> hold(progressLock());
    m_progressCallback = nullptr;
    m_progressNotify = nullptr;
    if (m_progressUi) m_progressUi->clearCallbackLocked();
  }
  // The settings side lives on the Manager's thread only.
  if (QThread::currentThread() == thread())
    clearSettingFunctions();
  else
    QMetaObject::invokeMethod(this, [this] { clearSettingFunctions(); }, Qt::QueuedConnection);
}

void Manager::clearSettingFunctions() {
  m_settingCallback = nullptr;
  m_settingNotify = nullptr;
  if (m_settingUi) m_settingUi->clearCallback();
}

void Manager::progressUiGone(Dialog_progress_ui* dialog) {
  std::lock_guard<std::mutex> hold(progressLock());
  if (m_progressUi == dialog) m_progressUi = nullptr;
}

void Manager::settingUiGone(zt_settingdialog* dialog) {
  if (m_settingUi == dialog) m_settingUi = nullptr;
}

// ---- slots (Manager's thread) ----

void Manager::on_init() {
  m_codePage = lang_get_cur_code_page();
  QString own;
  QString qt;
  switch (m_codePage) {
    case LANG_CODE_PAGE_ZH_TW:
      own = ":translation/TwainUI_zh_TW.qm";
      qt = ":translation/qt_zh_TW.qm";
      break;
    case LANG_CODE_PAGE_ZH_CN:
      own = ":translation/TwainUI_zh_CN.qm";
      qt = ":translation/qt_zh_CN.qm";
      break;
    case LANG_CODE_PAGE_VI:
      own = ":translation/TwainUI_zh_VN.qm";
      break;
    default:
      own = ":translation/TwainUI_zh_EN.qm";
      break;
  }
  // A failed load leaves the source texts; the translator is installed either way.
  if (!m_translator.load(own)) InfoLog(twainui_log(), "[Manager::on_init] no translation %s", own.toUtf8().constData());
  QCoreApplication::installTranslator(&m_translator);
  if (!qt.isEmpty()) {
    m_qtTranslator.load(qt);
    QCoreApplication::installTranslator(&m_qtTranslator);
  }
}

void Manager::on_createDeviceSelect(void*) {
  Dialog_device_select dialog(m_devices, nullptr);
  dialog.exec();
  m_devId = dialog.getDevId();
}

void Manager::on_createSettingUi(void*) {
  // The old dialog's closing report goes to the callback stored now.
  if (m_settingUi) delete m_settingUi;
  m_settingUi = nullptr;
  auto relay = [this](ui_result result) {
    if (result != UI_RESULT_START_SCAN) m_settingUi = nullptr;
    if (m_settingCallback) m_settingCallback(result);
  };
  m_settingUi = new zt_settingdialog(this, m_saneHandle, &m_saneApi, m_showScan, m_devName.c_str(), m_scannerCfg,
                                     relay, m_settingNotify, m_settingParent);
  m_settingUi->setModal(true);
  if (!m_settingParent) m_settingUi->setWindowFlags(kSettingFlagsWithoutParent);
  m_settingUi->show();
  InfoLog(twainui_log(), "[Manager::on_createSettingUi] m_settingUi->show()");
}

void Manager::on_createProgressUi(void*) {
  QWidget* parent = m_settingUi ? static_cast<QWidget*>(m_settingUi) : m_progressParent;
  Dialog_progress_ui* old;
  std::function<void(int, void*, int)>* notify;
  unsigned generation;
  {
    std::lock_guard<std::mutex> hold(progressLock());
    old = m_progressUi;
    notify = m_progressNotify;
    generation = m_progressGeneration;
  }
  delete old;  // its destructor joins its workers; their late reports are dropped by the relay's generation
  auto relay = [this, generation](ui_result result) {
    std::function<void(ui_result)> target;
    {
      std::lock_guard<std::mutex> hold(progressLock());
      if (generation != m_progressGeneration) return;
      target = m_progressCallback;
      if (result == UI_RESULT_CLOSED) m_progressCallback = nullptr;
    }
    // Outside the lock: the host may join its scan thread here, which notifies under the lock.
    if (target) target(result);
  };
  auto* dialog = new Dialog_progress_ui(this, relay, notify, parent);
  {
    std::lock_guard<std::mutex> hold(progressLock());
    m_progressUi = dialog;
  }
  dialog->setModal(true);
  dialog->show();
  InfoLog(twainui_log(), "[Manager::on_createProgressUi] m_progressUi->show()");
}

void Manager::on_createMessageBoxUi(void*) {
  QMessageBox box(QMessageBox::Critical, tr("Prompt"), QString::fromUtf8(m_msgBoxText.c_str()), QMessageBox::Ok,
                  m_msgBoxParent);
  box.setWindowFlags(kMessageBoxFlags);
  box.exec();
}

void Manager::on_createTwainSrcUi(void*) {
  Dialog_Twain_Source_Select dialog(m_twainSources, m_twainName, m_twainParent);
  if (dialog.exec() == QDialog::Accepted) dialog.GetIdentify(&m_twainChosen);
}

void Manager::on_createSaneSrcUi(void*) {
  Dialog_Source_Select dialog(m_saneSources, m_saneParent);
  if (dialog.exec() != QDialog::Accepted) return;
  m_saneAccepted = true;
  m_saneChosenName = dialog.GetManuName();
  m_saneDll = dialog.GetDll();
  dialog.GetSaneAPI(&m_saneChosenApi);
}

void Manager::on_createAbnormalImgUi(void*, ZtImage image) {
  Dialog_abnormal_img_select dialog(image, m_progressUi);
  dialog.exec();
  m_abnormalSelect = dialog.getUserSelect();
}

void Manager::on_deleteSettingUi(void*) {
  zt_settingdialog* dialog = m_settingUi;
  if (!dialog) return;
  dialog->clearCallback();
  m_settingUi = nullptr;
  delete dialog;
}

void Manager::on_deleteProgressUi(void* hEvent) {
  Dialog_progress_ui* dialog;
  {
    std::lock_guard<std::mutex> hold(progressLock());
    const uintptr_t generation = reinterpret_cast<uintptr_t>(hEvent);
    if (generation != 0 && generation != m_progressGeneration) return;  // a newer dialog is open
    dialog = m_progressUi;
    if (dialog) dialog->clearCallbackLocked();
  }
  delete dialog;  // the destructor clears m_progressUi
}

void Manager::on_deleteMessageBoxUi(void*) {
  // The message box is modal and never outlives its slot.
}
