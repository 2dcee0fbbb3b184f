// Settings dialog values: reading options from the device, row visibility, refreshing and writing widgets.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <limits>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include "device_texts.h"
#include "dllmain.h"
#include "gb_json.h"
#include "number_convert.h"
#include "tarlumo.h"
#include "zt_settingdialog.h"

namespace {

// A missing descriptor or name becomes an empty string, so the name comparisons in the slots
// simply fail instead of building a std::string from null.
std::string optionName(const SANE_Option_Descriptor* desc) { return desc && desc->name ? desc->name : ""; }

}  // namespace

// The type decides how the bytes are read: one SANE_Word for BOOL, INT and FIXED, NUL-terminated
// text for the rest. A null pointer gives an empty string.
std::string sane_val_to_string(const char* value, SANE_Value_Type type) {
  if (!value) return std::string();
  char text[64];
  SANE_Word word = 0;
  // The word is copied out because a char pointer need not be aligned for a SANE_Word.
  if (type == SANE_TYPE_BOOL || type == SANE_TYPE_INT || type == SANE_TYPE_FIXED) memcpy(&word, value, sizeof word);
  switch (type) {
    case SANE_TYPE_BOOL: return word == 1 ? "true" : "false";
    case SANE_TYPE_INT: snprintf(text, sizeof text, "%d", word); return text;
    // Fixed-point values get four decimals: the word 98304 is 1.5 * 65536 and prints as 1.5000.
    case SANE_TYPE_FIXED: snprintf(text, sizeof text, "%.4f", unfix(word)); return text;
    default: return value;
  }
}

// Leaves room beyond the declared size: 10 gives (10 + 2) * 2 = 24 bytes. A missing descriptor or
// a size of zero still gives 4, so callers can use buffer.back() without testing for an empty
// vector.
int zt_settingdialog::textBufferSize(const SANE_Option_Descriptor* desc) const {
  const int size = desc && desc->size > 0 ? desc->size : 0;
  return (size + 2) * 2;
}

// Rebuilds the option cache from the device and records each default in m_defaultsScheme. Option i
// sits at m_options[i - 1], an index the rest of the class relies on, so an entry is appended even
// for a null descriptor or a type without a value. m_optionList takes only the options with a
// value.
void zt_settingdialog::update_opt_value_from_driver() {
  m_options.clear();
  m_optionList.clear();
  if (!m_api.sane_control_option_api || !m_api.sane_get_option_descriptor_api) return;
  // A failed read leaves the record as it was.
  m_api.sane_control_option_api(m_handle, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_GET_VALUE, m_gamma, nullptr);
  // In SANE, option 0 holds the number of options and counts itself, so a count below 2 means
  // there is nothing to list.
  SANE_Int count = 0;
  m_api.sane_control_option_api(m_handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr);
  if (count < 2) return;
  for (int i = 1; i < count; ++i) {
    OptionEntry entry;
    const SANE_Option_Descriptor* desc = m_api.sane_get_option_descriptor_api(m_handle, i);
    // Only the pointer is kept; the descriptor itself stays with the backend.
    entry.desc = desc;
    entry.value = 0;
    if (desc && (desc->type == SANE_TYPE_BOOL || desc->type == SANE_TYPE_INT || desc->type == SANE_TYPE_FIXED)) {
      SANE_Word word = 0;
      m_api.sane_control_option_api(m_handle, i, SANE_ACTION_GET_VALUE, &word, nullptr);
      entry.value = word;
      m_optionList.append(qMakePair(i, desc));
      m_api.sane_control_option_api(m_handle, i, SANE_ACTION_GET_DEFAULT_VALUE, &word, nullptr);
      m_defaultsScheme->set_default_value(i, desc->name, reinterpret_cast<const char*>(&word), sizeof word);
    } else if (desc && desc->type == SANE_TYPE_STRING) {
      std::vector<char> buffer(static_cast<size_t>(textBufferSize(desc)), 0);
      m_api.sane_control_option_api(m_handle, i, SANE_ACTION_GET_VALUE, buffer.data(), nullptr);
      // Ensures a terminator before the buffer is read as text, whatever the backend wrote.
      buffer.back() = '\0';
      entry.value = device_texts::shown(desc->name, buffer.data());
      m_optionList.append(qMakePair(i, desc));
      // Cleared so that the default cannot pick up the present value's text.
      std::fill(buffer.begin(), buffer.end(), 0);
      m_api.sane_control_option_api(m_handle, i, SANE_ACTION_GET_DEFAULT_VALUE, buffer.data(), nullptr);
      buffer.back() = '\0';
      // Defaults are kept in the stored form, while entry.value above holds the form shown to the
      // user.
      const std::string stored = device_texts::to_stored(buffer.data());
      m_defaultsScheme->set_default_value(i, desc->name, stored.c_str(), stored.size());
    }
    m_options.append(entry);
  }
}

// Rereads every option, then refreshes each option's widgets and shows or hides its row. It runs
// when a SET answers RELOAD_OPTIONS, because one setting can change the value, constraint or
// activity of others.
void zt_settingdialog::updateUIStatus() {
  update_opt_value_from_driver();
  SANE_Int count = 0;
  if (m_api.sane_control_option_api) m_api.sane_control_option_api(m_handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr);
  if (count < 2) return;
  // The count is read again here, so the loop is also bounded by the cache that m_options[i - 1]
  // indexes.
  for (int i = 1; i < count && i <= m_options.size(); ++i) {
    const QVector<QWidget*> widgets = find_control(i);
    if (widgets.isEmpty()) continue;
    QWidget* field = widgets.first();
    // A widget may sit inside a container, such as a slider beside its spin box. labelForField
    // knows only the form's direct fields, so this climbs until the parent is the one holding the
    // form layout.
    while (field->parentWidget() && !qobject_cast<QFormLayout*>(field->parentWidget()->layout()))
      field = field->parentWidget();
    QFormLayout* form = field->parentWidget() ? qobject_cast<QFormLayout*>(field->parentWidget()->layout()) : nullptr;
    QWidget* label = form ? form->labelForField(field) : nullptr;
    const SANE_Option_Descriptor* desc = m_options[i - 1].desc;
    const std::string name = optionName(desc);
    // The four crop edges never get a visible row, since the crop dialog edits them. Other options
    // are hidden while their descriptor is missing or marked inactive.
    const bool hide = name == "tl-x" || name == "tl-y" || name == "br-x" || name == "br-y" || !desc ||
                      (desc->cap & SANE_CAP_INACTIVE);
    // Hidden rows are refreshed too, which keeps members such as m_mode in step with the device.
    refresh_control_value(i);
    if (label) label->setVisible(!hide);
    field->setVisible(!hide);
    if (name == "is-custom-area") {
      // The crop button and its label are separate from the check box's row, so they have to be
      // shown and hidden along with it.
      if (m_cropLabel) m_cropLabel->setVisible(!hide);
      if (m_cropButton) m_cropButton->setVisible(!hide);
    }
  }
}

// Copies the cached value into each widget of the option without asking the device; callers that
// need the present value reread it first. An id outside 1 to m_options.size() is ignored.
void zt_settingdialog::refresh_control_value(int id) {
  if (id < 1 || id > m_options.size()) return;
  const SANE_Option_Descriptor* desc = m_options[id - 1].desc;
  if (!desc) return;
  const QVariant v = m_options[id - 1].value;
  const std::string name = optionName(desc);
  // The constraint is a union, so its range pointer means something only when constraint_type says
  // RANGE.
  const bool range = desc->constraint_type == SANE_CONSTRAINT_RANGE && desc->constraint.range;
  for (QWidget* widget : find_control(id)) {
    const QSignalBlocker quiet(widget);  // a refresh never writes to the device
    if (auto* check = qobject_cast<QCheckBox*>(widget)) {
      check->setChecked(v.toInt() != 0);
      if (name == "is-multiout") m_multiout = v.toInt() != 0;
      if (name == "is-custom-gamma" && m_gammaButton) m_gammaButton->setEnabled(v.toInt() != 0);
      if (name == "is-custom-area" && m_cropButton) m_cropButton->setEnabled(v.toInt() != 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      // The list is refilled on each refresh because a reload can change the choices; the blocker
      // keeps the clearing and refilling from reaching the slots.
      combo->clear();
      if (desc->type == SANE_TYPE_STRING) {
        // A SANE string list ends with a null pointer.
        for (const SANE_String_Const* s = desc->constraint.string_list; s && *s; ++s)
          combo->addItem(device_texts::shown(desc->name, *s));
        // The value is shown in the current language; a list the backend left in the default language
        // holds it untranslated.
        const QString shown = v.toString();
        if (combo->findText(shown) >= 0)
          combo->setCurrentText(shown);
        else
          combo->setCurrentText(QString::fromUtf8(to_default_language(shown.toUtf8().constData(), nullptr)));
        // Uses m_multiout as it stands now: with multi-output on, the type is noted and m_mode is
        // left alone; with it off, the reverse.
        if (m_multiout && name == "multiout-type") m_multioutType = v.toString();
        if (!m_multiout && name == "mode") m_mode = v.toString();
      } else {
        const SANE_Word* list = desc->constraint.word_list;
        const bool fixed = desc->type == SANE_TYPE_FIXED;
        // The first element of a SANE word list is its length: {3, 100, 200, 300} yields the items
        // 100, 200 and 300.
        for (int k = 1; list && k <= list[0]; ++k)
          combo->addItem(fixed ? QString::number(unfix(list[k])) : QString::number(list[k]));
        // The value is formatted exactly like the items, because the selection is made by matching
        // text.
        combo->setCurrentText(fixed ? QString::number(unfix(v.toInt())) : QString::number(v.toInt()));
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      edit->setText(v.toString());
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
      if (desc->type == SANE_TYPE_FIXED) {
        // A slider holds only integers, so a fixed value is kept in hundredths: 1.5 becomes 150.
        // slot_sliderClicked multiplies by the spin box's single step to get back, so that step
        // has to be 0.01. The range goes first because setValue clamps to it.
        if (range)
          slider->setRange(static_cast<int>(unfix(desc->constraint.range->min) * 100),
                           static_cast<int>(unfix(desc->constraint.range->max) * 100));
        slider->setValue(static_cast<int>(unfix(v.toInt()) * 100));
      } else {
        if (range) slider->setRange(desc->constraint.range->min, desc->constraint.range->max);
        slider->setValue(v.toInt());
      }
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
      if (range) spin->setRange(desc->constraint.range->min, desc->constraint.range->max);
      spin->setValue(v.toInt());
    } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(widget)) {
      // The range is set before the value, which Qt would otherwise clamp to the old limits.
      if (range) dspin->setRange(unfix(desc->constraint.range->min), unfix(desc->constraint.range->max));
      dspin->setValue(unfix(v.toInt()));
    }
  }
}

// Reads one option's present value from the device into the options.
void zt_settingdialog::reread_option_value(int id) {
  if (id < 1 || id > m_options.size() || !m_api.sane_control_option_api) return;
  const SANE_Option_Descriptor* desc = m_options[id - 1].desc;
  if (!desc) return;
  if (desc->type == SANE_TYPE_STRING) {
    std::vector<char> buffer(static_cast<size_t>(textBufferSize(desc)), 0);
    m_api.sane_control_option_api(m_handle, id, SANE_ACTION_GET_VALUE, buffer.data(), nullptr);
    buffer.back() = '\0';
    m_options[id - 1].value = device_texts::shown(desc->name, buffer.data());
  } else if (desc->type == SANE_TYPE_BOOL || desc->type == SANE_TYPE_INT || desc->type == SANE_TYPE_FIXED) {
    SANE_Word word = 0;
    // The cached word is replaced only after a good read, so a failed one leaves the last known
    // value to be shown.
    if (m_api.sane_control_option_api(m_handle, id, SANE_ACTION_GET_VALUE, &word, nullptr) == SANE_STATUS_GOOD)
      m_options[id - 1].value = word;
  }
}

// The widgets of option id show the device's value again, without writing.
void zt_settingdialog::refreshFromDevice(int id) {
  reread_option_value(id);
  refresh_control_value(id);
}

int zt_settingdialog::optionId(QObject* sender) const {
  // A null sender or a widget without the property gives 0. Settings start at id 1, so the cache
  // lookups reject it.
  return sender ? sender->property("controls_id").toInt() : 0;
}

// All slots write through here. The value is both input and output: the backend may replace it
// with what it really took, which the slots read back on INEXACT.
SANE_Status zt_settingdialog::setOption(int id, void* value, SANE_Int* info) {
  // Zeroed first, so that the flags can be tested even when the call is never made or leaves them
  // alone.
  if (info) *info = 0;
  // A missing entry point is reported like an unsupported option, so the slots need no check of
  // their own.
  if (!m_api.sane_control_option_api) return SANE_STATUS_UNSUPPORTED;
  const SANE_Status status = m_api.sane_control_option_api(m_handle, id, SANE_ACTION_SET_VALUE, value, info);
  if (status != SANE_STATUS_GOOD)
    InfoLog(twainui_log(), "[zt_settingdialog] option %d refused the value: status %d", id, int(status));
  return status;
}

void zt_settingdialog::showUnsupported() {
  QMessageBox box(QMessageBox::Information, tr("Prompt"), tr("The funtion is unsupported"), QMessageBox::Ok, this);
  box.exec();
}

// The answer to a slot's SET, handled alike for every widget. UNSUPPORTED tells the user and ends
// the slot; the slots whose widget can show the device's value (check box, combo boxes, slider)
// first put it back, while a spin box or a line edit keeps the user's entry for another try. Any
// other refusal puts the device's own value back into the widget, since a widget must not show a
// value the device does not hold, and the slot goes on with that value, so that what it does next
// (buttons, notes, the scan count) agrees with the device. RELOAD_OPTIONS rereads every option; an
// INEXACT answer is left to the slot, which shows the value the backend wrote back.
zt_settingdialog::SetOutcome zt_settingdialog::afterSet(int id, SANE_Status status, SANE_Int info,
                                                        bool restoreWhenUnsupported) {
  if (status == SANE_STATUS_UNSUPPORTED) {
    if (restoreWhenUnsupported) refreshFromDevice(id);
    showUnsupported();
    return SetOutcome::Ended;
  }
  if (status != SANE_STATUS_GOOD) {
    refreshFromDevice(id);
    return SetOutcome::Refused;
  }
  // Tested before INEXACT: if both flags are set, the full reread has already put the accepted
  // value into the widgets and the slot need not do it.
  if (info & SANE_INFO_RELOAD_OPTIONS) {
    updateUIStatus();
    return SetOutcome::Reloaded;
  }
  return (info & SANE_INFO_INEXACT) ? SetOutcome::Inexact : SetOutcome::Taken;
}

// The device's present word of option id, as the options hold it after a refusal.
SANE_Word zt_settingdialog::deviceWord(int id) const {
  return id >= 1 && id <= m_options.size() ? static_cast<SANE_Word>(m_options[id - 1].value.toInt()) : 0;
}

void zt_settingdialog::showSpeedNote() {
  QMessageBox box(QMessageBox::Information, tr("Prompt"), tr("This function may cause a decrease in the speed of drawing."),
                  QMessageBox::Ok, this);
  box.exec();
}

// After the outcome is handled, value is what the device holds: the cached word after a refusal,
// the backend's word after INEXACT, otherwise the one sent. The members and buttons below follow
// it rather than the click.
void zt_settingdialog::slot_checkedClicked() {
  auto* check = qobject_cast<QCheckBox*>(sender());
  if (!check) return;
  const int id = optionId(check);
  // The name is copied before the SET, since a reload inside afterSet rebuilds the option cache.
  const std::string name = optionName(find_option_description(id));
  SANE_Word value = check->isChecked() ? 1 : 0;
  SANE_Int info = 0;
  const SANE_Status status = setOption(id, &value, &info);
  const SetOutcome outcome = afterSet(id, status, info, true);
  if (outcome == SetOutcome::Ended) return;
  if (outcome == SetOutcome::Refused) {
    value = deviceWord(id);
  } else if (outcome == SetOutcome::Inexact) {
    const QSignalBlocker quiet(check);
    check->setChecked(value != 0);
  }
  updateRestorePushButton();
  if (name == "is-multiout") {
    m_multiout = value != 0;
    // Otherwise the gamma dialog could still choose the gray curve from the old multi-output type.
    if (!m_multiout) m_multioutType.clear();
  } else if (name == "is-custom-area") {
    if (m_cropButton) m_cropButton->setEnabled(value > 0);
  } else if (name == "is-custom-gamma") {
    if (m_gammaButton) m_gammaButton->setEnabled(value > 0);
  }
  // The status is tested as well as the value: after a refusal the box may be ticked only because
  // the device's old value was put back.
  if ((name == "is-rid-morr" || name == "is-rid-grid") && value && status == SANE_STATUS_GOOD) showSpeedNote();
}

void zt_settingdialog::slot_string_list_comboBoxClicked() {
  auto* combo = qobject_cast<QComboBox*>(sender());
  if (!combo) return;
  const int id = optionId(combo);
  const SANE_Option_Descriptor* desc = find_option_description(id);
  const std::string name = optionName(desc);
  // The property tells how the text is sent: 0 as a string, 1 as an integer, 2 as fixed-point. A
  // combo box without it counts as 0.
  const int kind = combo->property(property_combox_data_type_.c_str()).toInt();
  // A choice goes to the device as it spells it (SANE's name of a scan mode).
  const std::string text = kind == 0 ? device_texts::to_device(desc, combo->currentText())
                                     : combo->currentText().toUtf8().toStdString();
  SANE_Word word = 0;
  std::vector<char> buffer;
  void* value = &word;
  if (kind == 1) {
    word = static_cast<SANE_Word>(strtol(text.c_str(), nullptr, 10));
  } else if (kind == 2) {
    word = toFixed(strtod(text.c_str(), nullptr));
  } else {
    // The buffer must hold both the text with its NUL and whatever the backend writes back. An
    // option size of 10 gives 24 bytes, but a text of 30 bytes raises it to 31.
    const size_t room = static_cast<size_t>(textBufferSize(desc));
    buffer.assign(std::max(room, text.size() + 1), 0);
    memcpy(buffer.data(), text.data(), text.size());
    value = buffer.data();
  }
  // Noted before the SET, so that a reload inside afterSet, which sets the mode and multi-output
  // type from the device, has the last word.
  noteComboChoice(id, name, combo->currentText());
  SANE_Int info = 0;
  const SANE_Status status = setOption(id, value, &info);
  const SetOutcome outcome = afterSet(id, status, info, true);
  if (outcome == SetOutcome::Ended) return;
  if (outcome == SetOutcome::Refused) {
    // The combo box shows the device's value again; so does what the dialog noted of it.
    noteComboChoice(id, name, combo->currentText());
  } else if (outcome == SetOutcome::Inexact) {
    // Blocked so that correcting the text is not taken as a new choice and sent again.
    const QSignalBlocker quiet(combo);
    if (kind == 0)
      combo->setCurrentText(device_texts::shown(name.c_str(), buffer.data()));
    else if (kind == 1)
      combo->setCurrentText(QString::number(word));
    else
      combo->setCurrentText(QString::number(unfix(word)));
  }
  // Read only now, when the combo box shows the value the device settled on, and converted because
  // the literals below are in the default language.
  const std::string chosen = to_default_language(combo->currentText().toUtf8().constData(), nullptr);
  if (name == "direction" && chosen == "自动文本方向识别°") {
    showSpeedNote();
  } else if (name == "scan-mode" && chosen == "扫描指定张数") {
    int countId = -1;
    if (find_option_description("scan-count", &countId)) {
      SANE_Word count = 0;
      // The entry point needs no test here: without it setOption returns UNSUPPORTED and the slot
      // has already ended.
      m_api.sane_control_option_api(m_handle, countId, SANE_ACTION_GET_VALUE, &count, nullptr);
      // A count of 0 or 1, or a failed read that leaves the 0, is written as 1; a count of 2 or
      // more stays as the user set it.
      if (count < 2) {
        SANE_Word one = 1;
        SANE_Int countInfo = 0;
        setOption(countId, &one, &countInfo);
        refreshFromDevice(countId);
      }
    }
  }
  updateRestorePushButton();
}

// Notes the resolution, paper, mode or multi-output type that a combo box now stands at.
void zt_settingdialog::noteComboChoice(int id, const std::string& name, const QString& shown) {
  const std::string text = shown.toUtf8().toStdString();
  // These members feed the other dialogs: resolution and paper go to the crop tool, mode and
  // multi-output type choose the gamma curves. strtol takes the leading digits, so "300" gives 300
  // and a text without them gives 0.
  if (id == m_resolutionId) {
    m_dpi = static_cast<int>(strtol(text.c_str(), nullptr, 10));
    DebugLog(twainui_log(), "dpi=%d", m_dpi);
  } else if (id == m_paperId) {
    m_paper = shown;
    DebugLog(twainui_log(), "paperSize=%s", text.c_str());
  } else if (id == m_modeId) {
    m_mode = shown;
    DebugLog(twainui_log(), "colorMode=%s", text.c_str());
  } else if (m_multiout && name == "multiout-type") {
    m_multioutType = shown;
    DebugLog(twainui_log(), "colorMode=%s", text.c_str());
  }
}

void zt_settingdialog::slot_pushButtonClicked() {
  const int id = optionId(sender());
  // value() returns a default entry for an index out of range, where operator[] would not be
  // allowed. The name is copied before a reload can rebuild the list.
  const std::string name = optionName(m_options.value(id - 1).desc);
  SANE_Int info = 0;
  // A button option carries no value, so the SET only triggers its action.
  const SANE_Status status = setOption(id, nullptr, &info);
  if (status == SANE_STATUS_UNSUPPORTED) {
    showUnsupported();
    return;
  }
  if (info & SANE_INFO_RELOAD_OPTIONS) updateUIStatus();
  if (name == "restore") restore_2_default_settings();
}

// Writes for a slider and its paired spin box together. A change in the spin box moves the slider,
// which brings control here, so each edit leads to one SET.
void zt_settingdialog::slot_sliderClicked(int value) {
  auto* slider = qobject_cast<QSlider*>(sender());
  if (!slider) return;
  const int id = optionId(slider);
  if (id == m_resolutionId) {
    m_dpi = value;
    DebugLog(twainui_log(), "dpi=%d", m_dpi);
  }
  QObject* partner = nullptr;
  for (const auto& pair : m_pairs) {
    if (pair.first == slider) partner = pair.second;
  }
  // Without a partner there is no way to tell whether the value is an integer or fixed-point, so
  // nothing is written.
  if (!partner) return;
  auto* spin = qobject_cast<QSpinBox*>(partner);
  auto* dspin = qobject_cast<QDoubleSpinBox*>(partner);
  SANE_Word word = 0;
  if (spin) {
    // The spin box follows silently; its signal would otherwise lead back to the slider.
    const QSignalBlocker quiet(spin);
    spin->setValue(value);
    word = value;
  } else if (dspin) {
    // Turns slider steps into the real value: position 150 with a single step of 0.01 is 1.5.
    const double d = value * dspin->singleStep();
    if (d != dspin->value()) {
      const QSignalBlocker quiet(dspin);
      dspin->setValue(d);
    }
    word = toFixed(d);
  } else {
    return;
  }
  SANE_Int info = 0;
  const SANE_Status status = setOption(id, &word, &info);
  const SetOutcome outcome = afterSet(id, status, info, true);
  if (outcome == SetOutcome::Ended) return;
  // The slider and its spin box show the device's value again.
  if (outcome == SetOutcome::Refused && id == m_resolutionId) m_dpi = deviceWord(id);
  if (outcome == SetOutcome::Inexact) {
    // Both widgets are blocked while they take the backend's value, or moving the slider would
    // start another SET from inside this one.
    const QSignalBlocker quietSlider(slider);
    if (spin) {
      const QSignalBlocker quiet(spin);
      spin->setValue(word);
      slider->setValue(spin->value() / std::max(1, spin->singleStep()));
    } else {
      const QSignalBlocker quiet(dspin);
      dspin->setValue(unfix(word));
      slider->setValue(static_cast<int>(dspin->value() / dspin->singleStep()));
    }
  }
  updateRestorePushButton();
}

void zt_settingdialog::slot_spinBoxClicked(int value) {
  auto* spin = qobject_cast<QSpinBox*>(sender());
  if (!spin) return;
  for (const auto& pair : m_pairs) {
    if (pair.second == spin) {
      // Qt signals only a real change, so a slider already at this value causes no write.
      if (auto* slider = qobject_cast<QSlider*>(pair.first)) slider->setValue(spin->value());
      return;  // the slider's own slot writes
    }
  }
  const int id = optionId(spin);
  SANE_Word word = value;
  SANE_Int info = 0;
  const SANE_Status status = setOption(id, &word, &info);
  // The false leaves the typed number in place when the option is unsupported.
  const SetOutcome outcome = afterSet(id, status, info, false);
  if (outcome == SetOutcome::Ended) return;
  // The spin box shows what the backend wrote back whenever it differs, INEXACT or not.
  if ((outcome == SetOutcome::Taken || outcome == SetOutcome::Inexact) && word != value) {
    const QSignalBlocker quiet(spin);
    spin->setValue(word);
  }
  updateRestorePushButton();
}

void zt_settingdialog::slot_doubleSpinboxClicked(double value) {
  auto* dspin = qobject_cast<QDoubleSpinBox*>(sender());
  if (!dspin) return;
  for (const auto& pair : m_pairs) {
    if (pair.second == dspin) {
      auto* slider = qobject_cast<QSlider*>(pair.first);
      // The added 0.5 rounds to the nearest step. 0.29 / 0.01 comes out just under 29 in binary
      // floating point, and plain truncation would give 28.
      const int n = static_cast<int>(value / dspin->singleStep() + 0.5);
      if (slider && slider->value() != n) slider->setValue(n);
      return;  // the slider's slot writes
    }
  }
  // A spin box of a FIXED option without a range has no slider: it writes itself.
  const int id = optionId(dspin);
  SANE_Word word = toFixed(value);
  SANE_Int info = 0;
  const SANE_Status status = setOption(id, &word, &info);
  const SetOutcome outcome = afterSet(id, status, info, false);
  if (outcome == SetOutcome::Ended) return;
  if (outcome == SetOutcome::Inexact) {
    const QSignalBlocker quiet(dspin);
    dspin->setValue(unfix(word));
  }
  updateRestorePushButton();
}

// Sends the edited text as a NUL-terminated buffer. An option without a usable size gets an empty
// text, as keep is then 0.
void zt_settingdialog::slot_lineEditInput() {
  auto* edit = qobject_cast<QLineEdit*>(sender());
  if (!edit) return;
  const int id = optionId(edit);
  const SANE_Option_Descriptor* desc = find_option_description(id);
  const int size = desc && desc->size > 0 ? desc->size : 0;
  // The text is cut at a character boundary so that it and its NUL fit the option's size.
  const std::string text = edit->text().toUtf8().toStdString();
  // One byte of the size is reserved for the NUL. With size 8 the limit is 7 bytes, so five
  // two-byte characters are cut to three, 6 bytes, rather than through the middle of the fourth.
  const size_t keep = size > 0 ? device_texts::utf8_prefix(text.data(), text.size(), static_cast<size_t>(size - 1)) : 0;
  std::vector<char> buffer(static_cast<size_t>(size) + 2, 0);
  memcpy(buffer.data(), text.data(), keep);
  SANE_Int info = 0;
  const SANE_Status status = setOption(id, buffer.data(), &info);
  const SetOutcome outcome = afterSet(id, status, info, false);
  if (outcome == SetOutcome::Ended) return;
  if (outcome == SetOutcome::Inexact) {
    // The backend may have rewritten the buffer, so the terminator is set again before it is read
    // as text.
    buffer.back() = '\0';
    const QSignalBlocker quiet(edit);
    edit->setText(QString::fromUtf8(buffer.data()));
  }
  updateRestorePushButton();
}

// The signal's int is sent as the option's word without going through the combo box's text.
void zt_settingdialog::slot_word_list_comboBoxClicked(int value) {
  auto* combo = qobject_cast<QComboBox*>(sender());
  const int id = optionId(sender());
  SANE_Word word = value;
  SANE_Int info = 0;
  const SANE_Status status = setOption(id, &word, &info);
  const SetOutcome outcome = afterSet(id, status, info, true);
  if (outcome == SetOutcome::Ended) return;
  if (outcome == SetOutcome::Inexact && combo) {
    const QSignalBlocker quiet(combo);
    combo->setCurrentText(QString::number(value));
  }
  updateRestorePushButton();
}
