// The dialog manager: the one QObject on the UI thread that makes, runs and deletes the library's dialogs.
#ifndef MANAGER_H
#define MANAGER_H

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <QMetaType>
#include <QObject>
#include <QTranslator>

#include "ZtBase.h"
#include "sane_ex.h"
#include "twain_identity.h"
#include "twainui.h"

class QWidget;
class zt_settingdialog;
class Dialog_progress_ui;
namespace gb {
class scanner_cfg;
}

Q_DECLARE_OPAQUE_POINTER(ZtImage__*)
Q_DECLARE_METATYPE(ZtImage__*)

// Requests arrive on any thread. A create request runs its slot on the Manager's thread and returns
// after it; a delete request is only queued there. The progress dialog's pointer and the progress
// result callbacks are also touched by scan and worker threads: progressLock() guards them.
class Manager : public QObject {
  Q_OBJECT

 public:
  Manager();
  ~Manager() override;

  int showDeviceSelect(const std::vector<_dev_que_ui>& devices);
  int showSettingUi(void* handle, void* parent, _sane_api* api, const char* devName, gb::scanner_cfg* cfg,
                    bool showScan, std::function<void(ui_result)> callback,
                    std::function<void(int, void*, int)>* notify);
  int showProgressUi(void* parent, std::function<void(ui_result)> callback,
                     std::function<void(int, void*, int)>* notify);
  int showMessageBoxUi(void* parent, int type, void* text, int flags);
  int showTwainSrcUi(const TW_IDENTITY* sources, unsigned int count, const char* name, QWidget* parent,
                     TW_IDENTITY* chosen);
  int showSaneSrcUi(const char** names, const char** libraries, QWidget* parent, ZtDll__** dll, _sane_api* api,
                    char* name, unsigned int size);
  int showAbnormalImgUi(SANE_Image* image);
  void closeSettingUi();
  void closeProgressUi();
  void closeMessageBoxUi();
  // Drops every stored callback and notify destination and silences the open dialogs.
  void clear_functions();
  void msgLoop(void*) {}

  // Guards m_progressUi, m_progressCallback and the progress dialog's relay; process-wide, so that a
  // notification can test for a Manager at all. Never held while a caller's callback runs.
  static std::mutex& progressLock();
  // The Manager of the process, null while none exists; read with progressLock() held.
  static Manager* currentLocked();
  // The open progress dialog; read with progressLock() held.
  Dialog_progress_ui* progressUiLocked() const { return m_progressUi; }
  // Called by the dialogs' destructors on the Manager's thread.
  void progressUiGone(Dialog_progress_ui* dialog);
  void settingUiGone(zt_settingdialog* dialog);
  zt_settingdialog* settingUi() const { return m_settingUi; }
  int codePage() const { return m_codePage; }

 signals:
  void init();
  void createDeviceSelect(void* hEvent);
  void createSettingUi(void* hEvent);
  void createProgressUi(void* hEvent);
  void createMessageBoxUi(void* hEvent);
  void createTwainSrcUi(void* hEvent);
  void createSaneSrcUi(void* hEvent);
  void createAbnormalImgUi(void* hEvent, ZtImage image);
  void deleteSettingUi(void* hEvent);
  // hEvent: the progress request the close names (0 for whatever dialog is open).
  void deleteProgressUi(void* hEvent);
  void deleteMessageBoxUi(void* hEvent);

 private slots:
  void on_init();
  void on_createDeviceSelect(void* hEvent);
  void on_createSettingUi(void* hEvent);
  void on_createProgressUi(void* hEvent);
  void on_createMessageBoxUi(void* hEvent);
  void on_createTwainSrcUi(void* hEvent);
  void on_createSaneSrcUi(void* hEvent);
  void on_createAbnormalImgUi(void* hEvent, ZtImage image);
  void on_deleteSettingUi(void* hEvent);
  void on_deleteProgressUi(void* hEvent);
  void on_deleteMessageBoxUi(void* hEvent);

 private:
  // Runs `work` on the Manager's thread: at once when called there, else queued and waited for.
  void runOnManagerThread(const std::function<void()>& work);
  void clearSettingFunctions();

  QTranslator m_translator;
  QTranslator m_qtTranslator;
  int m_codePage = 0;
  std::vector<_dev_que_ui> m_devices;
  int m_devId = -1;
  zt_settingdialog* m_settingUi = nullptr;
  void* m_saneHandle = nullptr;
  QWidget* m_settingParent = nullptr;
  SANEAPI m_saneApi{};
  std::string m_devName;
  bool m_showScan = false;
  gb::scanner_cfg* m_scannerCfg = nullptr;
  std::function<void(ui_result)> m_settingCallback;
  std::function<void(int, void*, int)>* m_settingNotify = nullptr;
  Dialog_progress_ui* m_progressUi = nullptr;
  QWidget* m_progressParent = nullptr;
  std::function<void(ui_result)> m_progressCallback;
  std::function<void(int, void*, int)>* m_progressNotify = nullptr;
  QWidget* m_msgBoxParent = nullptr;
  std::string m_msgBoxText;
  std::vector<TW_IDENTITY> m_twainSources;
  std::string m_twainName;
  QWidget* m_twainParent = nullptr;
  TW_IDENTITY m_twainChosen{};
  std::vector<std::pair<std::string, std::string>> m_saneSources;
  QWidget* m_saneParent = nullptr;
  ZtDll__* m_saneDll = nullptr;
  SANEAPI m_saneChosenApi{};
  std::string m_saneChosenName;
  bool m_saneAccepted = false;
  int m_abnormalSelect = 0;
  // Counts progress requests; a relay made for an earlier one no longer reaches the caller.
  unsigned m_progressGeneration = 0;
};

#endif
