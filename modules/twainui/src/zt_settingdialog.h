// The scanner settings dialog: option widgets built from a SANE device, schemes, About, tone curve and crop.
#ifndef ZT_SETTINGDIALOG_H
#define ZT_SETTINGDIALOG_H

#include <functional>
#include <string>

#include <QDialog>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include "sane_ex.h"

class Manager;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;
class QWidget;
namespace gb {
class scanner_cfg;
class sane_config_schm;
}  // namespace gb

// Free utility: a SANE value as text ("true"/"false", "%d", "%.4f" of the fixed word, or the text).
std::string sane_val_to_string(const char* value, SANE_Value_Type type);

// Built on the UI thread by the Manager from one open device's options. It talks to the device only
// through its copy of the caller's SANEAPI table; descriptors belong to the backend. The scheme file is
// the caller's; the dialog holds one reference on its current scheme and owns its defaults scheme.
class zt_settingdialog : public QDialog {
  Q_OBJECT

 public:
  // One option: its descriptor (null when the backend gives none) and value (the word for BOOL, INT and
  // FIXED, the text for STRING, 0 otherwise). Entry i belongs to option i + 1.
  struct OptionEntry {
    const SANE_Option_Descriptor* desc = nullptr;
    QVariant value;
  };

  zt_settingdialog(Manager* manager, void* handle, const SANEAPI* api, bool showScan, const char* devName,
                   gb::scanner_cfg* cfg, std::function<void(ui_result)> callback,
                   std::function<void(int, void*, int)>* notify, QWidget* parent);
  ~zt_settingdialog() override;

  // The dialog reports nothing more (set by the Manager before it removes the dialog).
  void clearCallback();

  // Scan notifications from the scan thread: only emits scan_status of the open settings dialog.
  static void FuncNotify(int event, void* data, int status);

  // Writes `scheme` into the device through `api`; presses "restore" first. Null scheme: only restore.
  static void apply_scheme(void* handle, SANEAPI* api, gb::sane_config_schm* scheme);

  gb::sane_config_schm* getCurScheme() const { return m_curScheme; }
  int get_changed_items() const { return m_changes; }
  int getCloseButtonCliked() const { return m_closeCode; }

  QVector<QWidget*> find_control(int id) const;
  const SANE_Option_Descriptor* find_option_description(int id) const;
  const SANE_Option_Descriptor* find_option_description(const std::string& name, int* id) const;
  QString md5(QString text);

  void updateSchemeFromUi(gb::sane_config_schm* scheme);
  void save_to_default_if_ui_not_equal_scheme(gb::sane_config_schm* scheme, bool select);

  // Crop-area unit index of the crop dialog (0 mm, 1 inch, 2 pixels); outlives the dialog.
  static int m_customCutAreaUnit;
  static std::string property_combox_data_type_;

 signals:
  void scan_status(QString info, bool isScanning);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private slots:
  void on_scan_status(QString info, bool isScanning);
  void slot_checkedClicked();
  void slot_sliderClicked(int value);
  void slot_spinBoxClicked(int value);
  void slot_doubleSpinboxClicked(double value);
  void slot_string_list_comboBoxClicked();
  void slot_pushButtonClicked();
  void slot_cutButtonClicked();
  void slot_gammaButtonClicked();
  void slot_word_list_comboBoxClicked(int value);
  void slot_lineEditInput();
  void slot_buttonAboutClicked();
  void slot_buttonScanClicked();
  void slot_buttonOkClicked();
  void slot_buttonCancelClicked();
  void slot_pushButton_scheme_management();
  void on_current_scheme_changed();
  void restore_2_default_settings();

 private:
  // The dialog's width: 740, or what the widest page and the tab bar need in the shown language.
  int fittingWidth() const;
  void showEvent(QShowEvent* event) override;
  // Shrinks the dialog to the screen's available geometry where it is larger, and moves it inside.
  void fitIntoScreen();
  static constexpr int kSchemeColumnHeight = 500;
  QWidget* m_schemeGroup = nullptr;
  bool m_widthFitted = false;
  void initUi();
  void createUI();
  void setIcon();
  void addOptionRow(int id, const SANE_Option_Descriptor* desc, QFormLayout* form);
  void storeNamedOption(int id, const SANE_Option_Descriptor* desc, const QVariant& value);
  void finishPage(QTabWidget* tabs, QScrollArea* area, QWidget* page);

  // Values (zt_settingdialog_values.cpp).
  void update_opt_value_from_driver();
  void updateUIStatus();
  void refresh_control_value(int id);
  void reread_option_value(int id);
  int optionId(QObject* sender) const;
  SANE_Status setOption(int id, void* value, SANE_Int* info);
  void showUnsupported();
  void showSpeedNote();
  void refreshFromDevice(int id);
  // How a slot's SET ended, for what the slot does after it (see afterSet).
  enum class SetOutcome { Ended, Refused, Reloaded, Inexact, Taken };
  SetOutcome afterSet(int id, SANE_Status status, SANE_Int info, bool restoreWhenUnsupported);
  SANE_Word deviceWord(int id) const;
  void noteComboChoice(int id, const std::string& name, const QString& shown);
  int textBufferSize(const SANE_Option_Descriptor* desc) const;

  // Schemes (zt_settingdialog_schemes.cpp).
  void create_scheme_management_ui(QVBoxLayout* layout);
  QString find_current_scheme_menu(int* index);
  std::string schemeNameOfBox() const;
  void updateSchemeManagerUi();
  void updateRestorePushButton();
  void cancelScheme();
  void replaceCurrentScheme(gb::sane_config_schm* scheme);
  void fillSchemeBox();
  void saveSchemeFile();
  bool askYesNo(const QString& title, const QString& text);

  int m_changes = 0;
  bool m_callbackCleared = false;
  gb::scanner_cfg* m_cfg = nullptr;
  gb::sane_config_schm* m_curScheme = nullptr;
  gb::sane_config_schm* m_defaultsScheme = nullptr;
  QPushButton* m_btnAddScheme = nullptr;
  QPushButton* m_btnSaveScheme = nullptr;
  QPushButton* m_btnDeleteScheme = nullptr;
  QPushButton* m_btnDeleteAll = nullptr;
  QLabel* m_inconsistentLabel = nullptr;
  QPushButton* m_btnRestore = nullptr;
  QLabel* m_cropLabel = nullptr;
  QPushButton* m_cropButton = nullptr;
  QPushButton* m_gammaButton = nullptr;
  int m_closeCode = 2;
  Manager* m_manager = nullptr;
  SANEAPI m_api{};
  void* m_handle = nullptr;
  bool m_showScan = false;
  std::string m_devName;
  QVector<OptionEntry> m_options;
  QVector<OptionEntry> m_initialValues;
  QVector<QPair<QObject*, QObject*>> m_pairs;
  QVector<QPair<int, const SANE_Option_Descriptor*>> m_optionList;
  QVector<QWidget*> m_widgets;
  int m_resolutionId = -1;
  int m_dpi = 200;
  int m_paperId = -1;
  QString m_paper;
  int m_tlxId = -1, m_tlyId = -1, m_brxId = -1, m_bryId = -1;
  double m_maxLeft = 210.0, m_maxTop = 297.0;
  double m_cropLeft = 0, m_cropTop = 0, m_cropRight = 210.0, m_cropBottom = 297.0;
  int m_modeId = -1;
  QString m_mode;
  QString m_multioutType;
  unsigned char m_gamma[SANE_CUSTOM_GAMMA_SIZE];
  unsigned char m_initialGamma[SANE_CUSTOM_GAMMA_SIZE];
  QComboBox* m_schemeBox = nullptr;
  std::function<void(ui_result)> m_callback;
  bool m_multiout = false;
  bool m_scanning = false;
  bool m_closedAfterScan = false;

  QTabWidget* m_tabs = nullptr;
  QHBoxLayout* m_buttonRow = nullptr;
  QPushButton* m_btnAbout = nullptr;
  QPushButton* m_btnScan = nullptr;
};

#endif
