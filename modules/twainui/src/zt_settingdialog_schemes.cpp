// Settings dialog schemes: the scheme column, writing a scheme into the device, taking values, closing.
#include <string.h>

#include <vector>

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app_string.h"
#include "device_texts.h"
#include "dialog_input.h"
#include "dllmain.h"
#include "gb_json.h"
#include "tarlumo.h"
#include "zt_settingdialog.h"

namespace {

// Keeps the settings dialog, the scanner and the scheme file in step. The scheme box names a
// scheme, m_curScheme holds a reference on it, and apply_scheme writes it into the device, after
// which widgets and the restore hint are refreshed. In the other direction updateSchemeFromUi
// reads the device's options into a scheme, which is then stored or compared with the named one.
// Order matters: the box must show the right item before a scheme is looked up or compared, and
// the device must be written before the widgets are refreshed. On closing, the dialog either
// selects and saves a scheme or writes the initial values back.
constexpr int kSchemeBoxMaxWidth = 320;

// A credential: never stored in a scheme file.
const char kTokenOption[] = "token";
// The interface language follows the program's language, not a scheme: a scheme that held it would
// switch the device's texts to another language, and every language but the driver's default would
// count as a change from the default scheme.
const char kLanguageOption[] = "language";

}  // namespace

// Fills the box before making the buttons, and ends with the two update calls because they use the
// box, the label and the buttons. updateSchemeManagerUi checks only the box for null, so the
// buttons must exist by then.
void zt_settingdialog::create_scheme_management_ui(QVBoxLayout* layout) {
  layout->addSpacing(30);
  auto* title = new QLabel(tr("existing configuration scheme"));
  title->setMinimumWidth(180);
  layout->addWidget(title);
  m_schemeBox = new QComboBox;
  // Wide enough for the scheme names it starts with, within reason; a longer name added later is elided.
  m_schemeBox->setMinimumWidth(180);
  m_schemeBox->setMaximumWidth(kSchemeBoxMaxWidth);
  m_schemeBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
  layout->addWidget(m_schemeBox);
  fillSchemeBox();
  layout->addSpacing(10);
  m_btnAddScheme = new QPushButton(tr("Add new"));
  m_btnSaveScheme = new QPushButton(tr("Save"));
  m_btnDeleteScheme = new QPushButton(tr("Delete"));
  m_btnDeleteAll = new QPushButton(tr("Delete all"));
  for (QPushButton* button : {m_btnAddScheme, m_btnSaveScheme, m_btnDeleteScheme, m_btnDeleteAll}) {
    button->setMinimumWidth(110);
    layout->addWidget(button, 0, Qt::AlignLeft);
    layout->addSpacing(10);
    // All four buttons, and the restore button below, share one slot, which tells them apart by
    // sender().
    connect(button, &QPushButton::clicked, this, &zt_settingdialog::slot_pushButton_scheme_management);
  }
  m_inconsistentLabel = new QLabel;
  m_inconsistentLabel->setWordWrap(true);
  m_inconsistentLabel->setStyleSheet("color:red;");
  layout->addWidget(m_inconsistentLabel);
  m_btnRestore = new QPushButton(tr("Restore"));
  m_btnRestore->setMinimumWidth(110);
  layout->addWidget(m_btnRestore, 0, Qt::AlignLeft);
  connect(m_btnRestore, &QPushButton::clicked, this, &zt_settingdialog::slot_pushButton_scheme_management);
  layout->addStretch();
  updateRestorePushButton();
  updateSchemeManagerUi();
}

// The box lists the default scheme first, then the file's schemes; the file's current one is chosen.
void zt_settingdialog::fillSchemeBox() {
  // Clearing and refilling move the current index. Blocked signals keep those intermediate steps
  // from reaching connected slots, which could otherwise load a scheme into the device.
  const QSignalBlocker quiet(m_schemeBox);
  m_schemeBox->clear();
  if (!m_cfg) return;
  std::vector<std::string> names;
  m_cfg->get_all_schemes(names);
  const std::string current = m_cfg->get_current_scheme_name();
  // Item 0 stays chosen when the file's current name matches no later entry. With three names and
  // the third one current, chosen becomes 2; with an unknown current name it stays 0.
  int chosen = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    m_schemeBox->addItem(QString::fromUtf8(names[i].c_str()));
    if (i > 0 && names[i] == current) chosen = static_cast<int>(i);
  }
  // An index of -1 leaves the box without a selection when the file lists no schemes.
  m_schemeBox->setCurrentIndex(names.empty() ? -1 : chosen);
}

// Returns the text as shown, so item 0 gives its display name; use schemeNameOfBox for a name to
// look up in the file. The index is -1 without a box or a selection, and a null pointer skips it.
QString zt_settingdialog::find_current_scheme_menu(int* index) {
  if (index) {
    const int at = m_schemeBox ? m_schemeBox->currentIndex() : -1;
    *index = m_schemeBox && at >= 0 && at < m_schemeBox->count() ? at : -1;
  }
  return m_schemeBox ? m_schemeBox->currentText() : QString();
}

// Item 0 is the default scheme under its translated name, which the language pack may not know.
std::string zt_settingdialog::schemeNameOfBox() const {
  if (!m_schemeBox) return std::string();
  if (m_schemeBox->currentIndex() == 0) return gb::scanner_cfg::user_default_scheme_name();
  return to_default_language(m_schemeBox->currentText().toUtf8().constData(), nullptr);
}

// Depends only on the box's index and item count, so call it after either changes. The default
// scheme can be neither overwritten nor deleted from here, and "Delete all" is off when a single
// item is left.
void zt_settingdialog::updateSchemeManagerUi() {
  if (!m_schemeBox) return;
  const bool isDefault = m_schemeBox->currentIndex() == 0;
  m_btnSaveScheme->setEnabled(!isDefault);
  m_btnDeleteScheme->setEnabled(!isDefault);
  m_btnDeleteAll->setEnabled(m_schemeBox->count() != 1);
  m_btnAddScheme->setEnabled(true);
  m_btnRestore->setEnabled(true);
}

// Shows the hint and the restore button only while the device's values differ from the scheme
// named in the box. Each call reads all the option values from the device again. If no scheme is
// found under that name, both stay hidden.
void zt_settingdialog::updateRestorePushButton() {
  if (!m_inconsistentLabel || !m_btnRestore) return;
  bool differ = false;
  gb::sane_config_schm* named = m_cfg ? m_cfg->get_scheme(schemeNameOfBox().c_str()) : nullptr;
  if (named) {
    // A scratch scheme for the comparison only. Schemes are reference counted, so it is given up
    // with release(), as is the reference that get_scheme returned.
    auto* present = new gb::sane_config_schm();
    updateSchemeFromUi(present);
    differ = !named->is_equal(present);
    present->release();
    named->release();
  }
  const QString name = m_schemeBox ? m_schemeBox->currentText() : QString();
  // The single arg() call fills both places marked %1.
  m_inconsistentLabel->setText(tr("The current parameter settings are inconsistent with the configuration scheme "
                                  "'%1'. To use the configuration scheme '%1' parameters, please click the restore "
                                  "button")
                                   .arg(name));
  m_inconsistentLabel->setVisible(differ);
  m_btnRestore->setVisible(differ);
}

// Takes the values from the device, not from the widgets, so a widget's change counts only once it
// has been set there. A null scheme means the current one. Without the two API functions the
// scheme is left as it was.
void zt_settingdialog::updateSchemeFromUi(gb::sane_config_schm* scheme) {
  if (!scheme) scheme = m_curScheme;
  if (!scheme || !m_api.sane_control_option_api || !m_api.sane_get_option_descriptor_api) return;
  // Option 0 holds the number of options, itself included, so the loop starts at 1. With a count
  // of 5 it reads options 1 to 4; if the call leaves the count at 0, it reads none.
  SANE_Int count = 0;
  m_api.sane_control_option_api(m_handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr);
  scheme->copy_default_value(m_defaultsScheme);
  bool customArea = false;
  bool customGamma = false;
  for (int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor* desc = m_api.sane_get_option_descriptor_api(m_handle, i);
    if (!desc || !desc->name) continue;
    if (strcmp(desc->name, kTokenOption) == 0 || strcmp(desc->name, kLanguageOption) == 0) continue;
    if (desc->type == SANE_TYPE_BOOL || desc->type == SANE_TYPE_INT || desc->type == SANE_TYPE_FIXED) {
      SANE_Word word = 0;
      m_api.sane_control_option_api(m_handle, i, SANE_ACTION_GET_VALUE, &word, nullptr);
      scheme->config_changed(i, reinterpret_cast<const char*>(&word), sizeof word, false);
      // The switches are noted during the loop because the area unit and the gamma table are
      // stored only after it, and only if their switch is on.
      if (desc->type == SANE_TYPE_BOOL && word == 1) {
        if (strcmp(desc->name, "is-custom-area") == 0) customArea = true;
        if (strcmp(desc->name, "is-custom-gamma") == 0) customGamma = true;
      }
    } else if (desc->type == SANE_TYPE_STRING) {
      std::vector<char> buffer(static_cast<size_t>(textBufferSize(desc)), 0);
      m_api.sane_control_option_api(m_handle, i, SANE_ACTION_GET_VALUE, buffer.data(), nullptr);
      // Ends the text even if the backend filled the whole buffer.
      buffer.back() = '\0';
      // Schemes keep texts in their stored form; apply_scheme turns them back with from_stored
      // before setting them.
      const std::string stored = device_texts::to_stored(buffer.data());
      scheme->config_changed(i, stored.c_str(), stored.size(), false);
    }
  }
  // The loop merely skips the token. A scheme that already held one would keep it without this
  // removal.
  scheme->remove_config(kTokenOption);
  if (customArea && count >= 2) {
    const int unit = m_customCutAreaUnit;
    // The unit goes in as extra data under the switch's own name, marked by the last argument;
    // apply_scheme reads it back in its is_option_data branch.
    scheme->config_changed("is-custom-area", reinterpret_cast<const char*>(&unit), sizeof unit, true);
  } else {
    // The loop has just stored the corners as ordinary options. With the custom area off they have
    // no effect, so they are dropped, and leftover corner values do not make two schemes differ.
    for (const char* name : {"tl-x", "tl-y", "br-x", "br-y"}) scheme->remove_config(name);
  }
  if (customGamma) {
    unsigned char record[SANE_CUSTOM_GAMMA_SIZE];
    // Starts from the dialog's own table, so the record has defined contents even if the device
    // does not fill it.
    memcpy(record, m_gamma, sizeof record);
    m_api.sane_control_option_api(m_handle, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_GET_VALUE, record, nullptr);
    scheme->config_changed("is-custom-gamma", reinterpret_cast<const char*>(record), sizeof record, true);
  }
}

// Static, so it works without an open dialog and uses only the handle and table passed in. The
// restore press comes before any stored value is written; the other way round it would undo them.
// Options that the scheme does not hold therefore keep the restored state.
void zt_settingdialog::apply_scheme(void* handle, SANEAPI* api, gb::sane_config_schm* scheme) {
  if (!api || !api->sane_control_option_api || !api->sane_get_option_descriptor_api) return;
  struct Noted {
    int id;
    const SANE_Option_Descriptor* desc;
  };
  std::vector<Noted> noted;
  SANE_Int count = 0;
  api->sane_control_option_api(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr);
  for (int i = 1; i < count; ++i) {
    const SANE_Option_Descriptor* desc = api->sane_get_option_descriptor_api(handle, i);
    if (!desc) continue;
    if (desc->name && strcmp(desc->name, "restore") == 0)
      api->sane_control_option_api(handle, i, SANE_ACTION_SET_VALUE, nullptr, nullptr);
    // Buttons and groups carry no value, so they are never targets for a stored one.
    if (desc->type != SANE_TYPE_BUTTON && desc->type != SANE_TYPE_GROUP) noted.push_back({i, desc});
  }
  if (!scheme) return;

  // Stored values are outside input: texts are cut to the option's size, other values must have
  // exactly their type's size. A choice stored in an older form is written back by its name, so
  // that the scheme compares equal to what it set and is saved in the new form.
  std::vector<std::pair<std::string, std::string>> renamed;
  std::string name, value;
  for (bool more = scheme->first_config(name, value); more; more = scheme->next_config(name, value)) {
    std::string option = name;
    // Extra data is handled here and never reaches the option lookup below. Otherwise a gamma
    // table or an area unit would be taken for the value of the switch that shares its name.
    if (gb::sane_config_schm::is_option_data(option)) {
      if (option == "is-custom-gamma") {
        if (value.size() == SANE_CUSTOM_GAMMA_SIZE) {
          std::vector<char> record(value.begin(), value.end());
          api->sane_control_option_api(handle, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_SET_VALUE, record.data(), nullptr);
        } else {
          InfoLog(twainui_log(), "[apply_scheme] custom gamma of %u bytes skipped", unsigned(value.size()));
        }
      } else if (option == "is-custom-area" && value.size() == sizeof(int)) {
        int unit = 0;
        // Copied bytewise because the value is a string's raw bytes, with no promise of alignment
        // for an int.
        memcpy(&unit, value.data(), sizeof unit);
        m_customCutAreaUnit = unit;
      }
      continue;
    }
    const Noted* target = nullptr;
    // Matched by name because the scheme keeps names, while the SET needs this device's option
    // number. The first match wins, and a name this device does not offer is skipped.
    for (const Noted& entry : noted) {
      if (entry.desc->name && option == entry.desc->name) {
        target = &entry;
        break;
      }
    }
    if (!target) continue;
    const SANE_Option_Descriptor* desc = target->desc;
    if (desc->type == SANE_TYPE_STRING) {
      const size_t size = desc->size > 0 ? static_cast<size_t>(desc->size) : 0;
      if (size == 0) continue;
      std::vector<char> buffer(size + 4, 0);
      // Stops at the first zero byte, if there is one, and never reads past the stored value,
      // which need not end in one.
      const size_t stored = strnlen(value.data(), value.size());
      // The limit of size - 1 leaves room for the terminating zero. For an option of size 8 at
      // most 7 bytes are copied into a zeroed buffer of 12.
      memcpy(buffer.data(), value.data(), device_texts::utf8_prefix(value.data(), stored, size - 1));
      const std::string device = device_texts::from_stored(desc, buffer.data());
      // Compared with the cut text, so cutting alone does not count as a renamed choice. The new
      // form is only noted here and written after the loop, so the scheme does not change while it
      // is being walked.
      if (device != buffer.data()) renamed.emplace_back(option, device);
      std::vector<char> out(size + 4, 0);
      memcpy(out.data(), device.c_str(), device_texts::utf8_prefix(device.c_str(), device.size(), size - 1));
      api->sane_control_option_api(handle, target->id, SANE_ACTION_SET_VALUE, out.data(), nullptr);
    } else if (value.size() == sizeof(SANE_Word)) {
      SANE_Word word = 0;
      memcpy(&word, value.data(), sizeof word);
      api->sane_control_option_api(handle, target->id, SANE_ACTION_SET_VALUE, &word, nullptr);
    } else {
      InfoLog(twainui_log(), "[apply_scheme] value of %s with %u bytes skipped", option.c_str(),
              unsigned(value.size()));
    }
  }
  for (const auto& r : renamed) scheme->set_value(r.first.c_str(), r.second.c_str(), r.second.size());
}

// Resets the device without touching any scheme, then compares again. The option widgets are not
// refreshed here; "Delete all" does that itself afterwards.
void zt_settingdialog::restore_2_default_settings() {
  apply_scheme(m_handle, &m_api, nullptr);
  updateRestorePushButton();
}

// Takes over the caller's reference, so the caller must not release the scheme as well. Null is
// allowed and leaves no current scheme. If the same scheme comes back from get_scheme, its new
// reference keeps it alive through the release.
void zt_settingdialog::replaceCurrentScheme(gb::sane_config_schm* scheme) {
  if (m_curScheme) m_curScheme->release();
  m_curScheme = scheme;
}

// A failed save is only logged: the dialog goes on with the schemes as they are in memory.
void zt_settingdialog::saveSchemeFile() {
  if (!m_cfg) return;
  const int result = m_cfg->save();
  if (result != 0) ErrorLog(twainui_log(), "[zt_settingdialog] scheme file not saved: %d", result);
}

bool zt_settingdialog::askYesNo(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, this);
  return box.exec() == QMessageBox::Yes;
}

// Each branch changes the scheme, the box and the device in its own order, then refreshes the
// button states. Without a scheme file or a box only that refresh is tried.
void zt_settingdialog::slot_pushButton_scheme_management() {
  QObject* from = sender();
  if (!m_cfg || !m_schemeBox) {
    updateSchemeManagerUi();
    return;
  }
  if (from == m_btnAddScheme) {
    int index = -1;
    const QString text = find_current_scheme_menu(&index);
    if (text.isEmpty() || index < 0) {
      updateSchemeManagerUi();
      return;
    }
    QString name;
    {
      Dialog_Input input(this);
      input.setEditText(text);
      input.setWindowTitle(tr("Add new scheme"));
      if (!input.exec()) {
        updateSchemeManagerUi();
        return;
      }
      name = input.getText();
    }
    // The default scheme's names are refused even if the box shows it under another text, since
    // the loop below compares only with the shown texts.
    bool taken = name == "Default setting" || name == "default_setting" || name == QString::fromUtf8("默认设置");
    for (int i = 0; i < m_schemeBox->count() && !taken; ++i) taken = m_schemeBox->itemText(i) == name;
    if (taken) {
      QMessageBox box(QMessageBox::Information, tr("tips"), tr("The configuration scheme already exists"),
                      QMessageBox::Ok, this);
      box.exec();
      return;
    }
    {
      const QSignalBlocker quiet(m_schemeBox);
      m_schemeBox->addItem(name);
    }
    auto* scheme = new gb::sane_config_schm();
    if (m_curScheme) m_curScheme->end_setting(true);
    // The dialog's reference moves to the new scheme before it is filled. The device is not
    // written: the new scheme records the settings in force now.
    replaceCurrentScheme(scheme);
    const std::string utf8 = getStdString(name);
    scheme->set_scheme_name(utf8.c_str());
    updateSchemeFromUi(scheme);
    m_cfg->add_scheme(scheme, utf8.c_str());
    saveSchemeFile();
    {
      const QSignalBlocker quiet(m_schemeBox);
      // The new item was appended, so it is the last one. It must be selected before
      // updateRestorePushButton, which looks up the scheme by the box's current item.
      m_schemeBox->setCurrentIndex(m_schemeBox->count() - 1);
    }
    updateRestorePushButton();
    ++m_changes;
    updateSchemeManagerUi();
  } else if (from == m_btnSaveScheme) {
    gb::sane_config_schm* scheme = m_cfg->get_scheme(getStdString(m_schemeBox->currentText()).c_str());
    // Falls back to the current scheme if the file has none under the shown name. The reference
    // from get_scheme is released after saving.
    updateSchemeFromUi(scheme ? scheme : m_curScheme);
    saveSchemeFile();
    if (scheme) scheme->release();
    updateRestorePushButton();
    updateSchemeManagerUi();
  } else if (from == m_btnDeleteScheme) {
    const QString name = m_schemeBox->currentText();
    if (name.isEmpty()) return;
    if (!askYesNo(tr("be sure to delete the configuration"),
                  tr("Are you sure you want to delete the configuration \"") + name + tr("\" ?")))
      return;
    m_cfg->remove_scheme(getStdString(name).c_str());
    {
      // Removing the current item moves the selection. With signals blocked, the scheme that is
      // now selected is loaded by the explicit call below, so deleting a scheme also changes the
      // device's settings.
      const QSignalBlocker quiet(m_schemeBox);
      m_schemeBox->removeItem(m_schemeBox->currentIndex());
    }
    on_current_scheme_changed();
    ++m_changes;
    saveSchemeFile();
    updateSchemeManagerUi();
  } else if (from == m_btnDeleteAll) {
    if (!askYesNo(tr("be sure to delete the configuration"), tr("Are you sure you want to delete the configuration?")))
      return;
    restore_2_default_settings();
    updateUIStatus();
    {
      const QSignalBlocker quiet(m_schemeBox);
      m_schemeBox->clear();
    }
    ++m_changes;
    m_cfg->remove_all_schemes();
    saveSchemeFile();
    std::vector<std::string> names;
    m_cfg->get_all_schemes(names);
    for (const std::string& left : names) {
      m_schemeBox->addItem(QString::fromUtf8(left.c_str()));
      m_schemeBox->setCurrentIndex(m_schemeBox->count() - 1);
    }
    updateSchemeManagerUi();
  } else if (from == m_btnRestore) {
    // Fetches the scheme again by the box's name and writes it into the device, which drops the
    // changes that made the hint appear.
    replaceCurrentScheme(m_cfg->get_scheme(schemeNameOfBox().c_str()));
    apply_scheme(m_handle, &m_api, m_curScheme);
    updateUIStatus();
    updateRestorePushButton();
    updateSchemeManagerUi();
  } else {
    updateSchemeManagerUi();
  }
}

// The box's new item decides the name, so it must already be set. If no scheme is found, the
// current one becomes null and apply_scheme only presses "restore".
void zt_settingdialog::on_current_scheme_changed() {
  updateSchemeManagerUi();
  replaceCurrentScheme(m_cfg ? m_cfg->get_scheme(schemeNameOfBox().c_str()) : nullptr);
  apply_scheme(m_handle, &m_api, m_curScheme);
  updateUIStatus();
  updateRestorePushButton();
}

// Undoes the dialog's changes by writing back the values in m_initialValues, option by option. It
// does not press "restore", so the device returns to those values rather than to its defaults.
void zt_settingdialog::cancelScheme() {
  if (!m_api.sane_control_option_api) return;
  for (int i = 0; i < m_initialValues.size(); ++i) {
    const SANE_Option_Descriptor* desc = m_initialValues[i].desc;
    if (!desc) continue;
    const int id = i + 1;
    if (desc->type == SANE_TYPE_BOOL || desc->type == SANE_TYPE_INT || desc->type == SANE_TYPE_FIXED) {
      // A FIXED value is kept as its raw word, so toInt() loses no fraction: 1.5 is held as 98304
      // and set as that.
      SANE_Word word = m_initialValues[i].value.toInt();
      if (desc->type == SANE_TYPE_BOOL) word = word ? 1 : 0;
      m_api.sane_control_option_api(m_handle, id, SANE_ACTION_SET_VALUE, &word, nullptr);
      if (desc->name && strcmp(desc->name, "is-custom-gamma") == 0) {
        unsigned char record[SANE_CUSTOM_GAMMA_SIZE];
        // Works on a copy because the call takes a writable buffer; the initial table stays as it
        // was.
        memcpy(record, m_initialGamma, sizeof record);
        m_api.sane_control_option_api(m_handle, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_SET_VALUE, record, nullptr);
      }
    } else if (desc->type == SANE_TYPE_STRING) {
      const std::string text = m_initialValues[i].value.toString().toUtf8().toStdString();
      // Large enough for both the option and the text with its zero. If the option needs 32 bytes,
      // a text of 5 gets 32 and a text of 40 gets 41.
      std::vector<char> buffer(std::max(static_cast<size_t>(textBufferSize(desc)), text.size() + 1), 0);
      memcpy(buffer.data(), text.data(), text.size());
      m_api.sane_control_option_api(m_handle, id, SANE_ACTION_SET_VALUE, buffer.data(), nullptr);
    }
  }
}

// If the device still matches the given scheme, that scheme is merely selected. Otherwise, or with
// a null scheme, the present values go into the default scheme and the given one keeps its own.
// The file is saved only when select is true.
void zt_settingdialog::save_to_default_if_ui_not_equal_scheme(gb::sane_config_schm* scheme, bool select) {
  if (!m_cfg) return;
  auto* present = new gb::sane_config_schm();
  updateSchemeFromUi(present);
  if (scheme && scheme->is_equal(present)) {
    if (select) {
      m_cfg->select_scheme(scheme->get_scheme_name().c_str());
      saveSchemeFile();
    }
  } else {
    gb::sane_config_schm* def = m_cfg->get_scheme(gb::scanner_cfg::user_default_scheme_name().c_str());
    if (def) {
      updateSchemeFromUi(def);
      if (select) {
        m_cfg->select_scheme(def->get_scheme_name().c_str());
        saveSchemeFile();
      }
      def->release();
    }
  }
  present->release();
}

// The dialog cannot close during a scan. Only close code 0 keeps the settings; any other,
// including the initial 2, writes the initial values back.
void zt_settingdialog::closeEvent(QCloseEvent* event) {
  if (m_scanning) {
    event->ignore();
    return;
  }
  if (m_closeCode == 0) {
    if (m_cfg && m_schemeBox) {
      // With the default scheme chosen, the present values are stored in it. A named scheme is
      // only selected; its stored values are not rewritten here.
      if (m_schemeBox->currentIndex() == 0) {
        replaceCurrentScheme(m_cfg->get_scheme(gb::scanner_cfg::user_default_scheme_name().c_str()));
        updateSchemeFromUi(m_curScheme);
      } else {
        replaceCurrentScheme(m_cfg->get_scheme(getStdString(m_schemeBox->currentText()).c_str()));
      }
      // If the scheme was not found, the file's selection stays as it was.
      if (m_curScheme) m_cfg->select_scheme(m_curScheme->get_scheme_name().c_str());
      saveSchemeFile();
    }
  } else {
    cancelScheme();
  }
  event->accept();
}
