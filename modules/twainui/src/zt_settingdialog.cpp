// Settings dialog frame: construction, tabs and option widgets, the button row, keys and scan status.
#include "zt_settingdialog.h"

#include <string.h>

#include <algorithm>
#include <mutex>

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Manager.h"
#include "device_texts.h"
#include "dllmain.h"
#include "gb_json.h"
#include "number_convert.h"

// Builds a settings dialog from a list of SANE option descriptors and reports its outcome through
// a callback. initUi first loads the options, then createUI makes a tab of each group and a widget
// row of most other options; widgets carry the option id in the "controls_id" property, and
// find_control searches by it. Scan events enter through the static FuncNotify, which posts the
// scan_status signal, and on_scan_status then locks or closes the dialog. Closing normally deletes
// the object, and the destructor sends the final result, so nothing may use the dialog after
// close().
int zt_settingdialog::m_customCutAreaUnit = 0;
// Name of the property that tells how a combo box's text is to be read: 0 a string, 1 an integer,
// 2 a fixed-point number, as set in addOptionRow.
std::string zt_settingdialog::property_combox_data_type_ = "combox_value_type";

namespace {

// Property of the sliders that never take the wheel (their values are chosen by dragging only).
const char kNoWheel[] = "settings_no_wheel";

// Plain spin boxes of FIXED options without a range: the whole range of a fixed-point word.
const double kFixedLimit = 32767.0;

}  // namespace

// The API table is copied, so the caller's one need not outlive this call. Manager, handle and
// configuration are kept as pointers and must stay valid for the dialog's life.
zt_settingdialog::zt_settingdialog(Manager* manager, void* handle, const SANEAPI* api, bool showScan,
                                   const char* devName, gb::scanner_cfg* cfg, std::function<void(ui_result)> callback,
                                   std::function<void(int, void*, int)>* notify, QWidget* parent)
    : QDialog(parent),
      m_cfg(cfg),
      m_manager(manager),
      m_api(api ? *api : SANEAPI{}),
      m_handle(handle),
      m_showScan(showScan),
      m_devName(devName ? devName : ""),
      m_callback(std::move(callback)) {
  // Makes close() delete the object, so the dialog must be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  setIcon();

  // Prefers the configuration's current scheme and falls back to the user default. Without a
  // configuration no scheme is fetched, hence the null tests before each use.
  if (m_cfg) {
    m_curScheme = m_cfg->get_scheme();
    if (!m_curScheme) m_curScheme = m_cfg->get_scheme(gb::scanner_cfg::user_default_scheme_name().c_str());
  }
  if (m_curScheme) m_curScheme->begin_setting(false);

  // Start value of the gamma record: zero header and five identity tables.
  memset(m_gamma, 0, sizeof m_gamma);
  // Tables start at byte 32 and restart each 256 bytes: i = 300 writes 44, the identity value of
  // entry 44 in the second table.
  for (size_t i = 0; i + 32 < sizeof m_gamma; ++i) m_gamma[32 + i] = static_cast<unsigned char>(i % 256);
  // Given back with release() in the destructor, not with delete.
  m_defaultsScheme = new gb::sane_config_schm();
  initUi();

  // Copied after initUi, so both snapshots hold the state with which the dialog opens.
  m_initialValues = m_options;
  memcpy(m_initialGamma, m_gamma, sizeof m_gamma);

  // Connected after initUi, so text changes made while the box is being filled do not reach the
  // slot through this connection.
  if (m_schemeBox)
    connect(m_schemeBox, &QComboBox::currentTextChanged, this, &zt_settingdialog::on_current_scheme_changed);
  // Queued, so the slot runs later from the dialog's own event loop. FuncNotify emits while it
  // holds the progress lock, and the slot may open a message box that would otherwise wait for the
  // user under that lock.
  connect(this, &zt_settingdialog::scan_status, this, &zt_settingdialog::on_scan_status, Qt::QueuedConnection);
  // A static function is handed out, so the caller holds no pointer to this dialog; FuncNotify
  // looks the dialog up on each call.
  if (notify) *notify = &zt_settingdialog::FuncNotify;
}

// The manager is told that the dialog is gone before the callback runs. The result depends on how
// it closed: UI_RESULT_CLOSED after a scan ended, UI_RESULT_SETTING_CLOSED otherwise.
zt_settingdialog::~zt_settingdialog() {
  if (m_curScheme) m_curScheme->release();
  m_curScheme = nullptr;
  if (m_defaultsScheme) m_defaultsScheme->release();
  if (m_manager) m_manager->settingUiGone(this);
  if (m_callback && !m_callbackCleared) m_callback(m_closedAfterScan ? UI_RESULT_CLOSED : UI_RESULT_SETTING_CLOSED);
}

// After this the dialog closes without reporting, and the scan button has no effect on the caller.
void zt_settingdialog::clearCallback() {
  m_callbackCleared = true;
  m_callback = nullptr;
}

void zt_settingdialog::setIcon() { setWindowIcon(QIcon(":logo/image_rsc/logo/NoBrand_logo.ico")); }

void zt_settingdialog::initUi() {
  // Has to come before createUI, which reads descriptors and values from m_options.
  update_opt_value_from_driver();
  createUI();
  // "WexaScan" and the device name from its first blank on (the blank stays).
  const size_t blank = m_devName.find(' ');
  const std::string shown = blank == std::string::npos ? m_devName : m_devName.substr(blank);
  // The prefix ends in a blank and the cut name starts with one: "Abc 12" gives "WexaScan", two
  // blanks, then "12". A name without a blank is shown whole.
  setWindowTitle(QString("WexaScan ") + QString::fromUtf8(shown.c_str()));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  // A first width only; showEvent replaces it once the layouts have real sizes.
  resize(740, height());
}

void zt_settingdialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Fitted once, so a dialog hidden and shown again keeps the size the user gave it.
  if (m_widthFitted) return;
  // Laid out now: the first show widens the dialog where a language's texts need it.
  m_widthFitted = true;
  const int fitting = fittingWidth();
  // The scheme column used to be 500 pixels high; the dialog keeps that height where the screen has it,
  // and on a shorter screen the pages' scroll areas take what is left.
  const int tall = m_schemeGroup ? height() + std::max(0, kSchemeColumnHeight - m_schemeGroup->height()) : height();
  // Adds what the scheme column lacks in height: a column 80 pixels short makes the dialog 80
  // taller. This may exceed the screen, so fitIntoScreen has to follow.
  resize(std::max(fitting, width()), tall);
  fitIntoScreen();
}

void zt_settingdialog::fitIntoScreen() {
  const QScreen* screen = this->screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  // The window manager's frame counts too; before it is known, frame and client are the same.
  const int frameWidth = frameGeometry().width() - width();
  const int frameHeight = frameGeometry().height() - height();
  // The minimum size wins over the screen. With 1366 pixels available and a frame of 16, the width
  // is limited to 1350 unless the minimum is larger.
  const int w = std::max(minimumWidth(), std::min(width(), room.width() - frameWidth));
  const int h = std::max(minimumSizeHint().height(), std::min(height(), room.height() - frameHeight));
  if (w != width() || h != height()) resize(w, h);
  QRect frame = frameGeometry();
  // The outer max makes the left edge win when the frame is wider than the screen; the next line
  // does the same for the top. QRect::right() is left + width - 1, hence the + 1.
  frame.moveLeft(std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())));
  frame.moveTop(std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
  move(frame.topLeft());
}

int zt_settingdialog::fittingWidth() const {
  // 740 pixels, or more: the widest page without a horizontal scroll bar and every tab of the bar, as far
  // as the screen allows.
  constexpr int kBaseWidth = 740;
  // The shown page serves as the measure for the space around the pages. Without one there is
  // nothing to measure, and the base width is returned.
  auto* shown = m_tabs ? qobject_cast<QScrollArea*>(m_tabs->currentWidget()) : nullptr;
  if (!shown) return kBaseWidth;
  int pages = m_tabs->tabBar()->sizeHint().width();
  for (int i = 0; i < m_tabs->count(); ++i) {
    auto* area = qobject_cast<QScrollArea*>(m_tabs->widget(i));
    if (!area || !area->widget()) continue;
    // Room for the vertical scroll bar is always counted. Otherwise its appearance would narrow
    // the page and bring up the horizontal one as well.
    pages = std::max(pages, area->widget()->sizeHint().width() + 2 * area->frameWidth() +
                                area->verticalScrollBar()->sizeHint().width());
  }
  // What the dialog holds besides the shown page keeps its width: the scheme column, margins, frames.
  const int around = width() - shown->width();
  // Example: a dialog 740 wide with a shown page of 500 has 240 around it; a widest page of 620
  // then needs 860.
  int needed = std::max(kBaseWidth, around + pages);
  if (const QScreen* screen = this->screen()) {
    const int frameWidth = frameGeometry().width() - width();
    // The screen limits the width but never pushes it below the base; fitIntoScreen does any
    // further shrinking.
    needed = std::min(needed, std::max(kBaseWidth, screen->availableGeometry().width() - frameWidth));
  }
  return needed;
}

void zt_settingdialog::createUI() {
  m_tabs = new QTabWidget(this);
  m_btnAbout = new QPushButton(tr("about..."), this);
  m_btnScan = new QPushButton(tr("scan"), this);
  auto* btnOk = new QPushButton(tr("ok"), this);
  auto* btnCancel = new QPushButton(tr("cancel"), this);
  btnOk->setDefault(true);
  // Makes Escape run the cancel slot, which records its close code and calls close(), instead of
  // QDialog's own reject().
  btnCancel->setShortcut(QKeySequence(Qt::Key_Escape));
  connect(m_btnAbout, &QPushButton::clicked, this, &zt_settingdialog::slot_buttonAboutClicked);
  connect(m_btnScan, &QPushButton::clicked, this, &zt_settingdialog::slot_buttonScanClicked);
  connect(btnOk, &QPushButton::clicked, this, &zt_settingdialog::slot_buttonOkClicked);
  connect(btnCancel, &QPushButton::clicked, this, &zt_settingdialog::slot_buttonCancelClicked);
  if (!m_showScan) m_btnScan->hide();

  auto* buttonWidget = new QWidget(this);
  m_buttonRow = new QHBoxLayout(buttonWidget);
  // The stretch comes first and pushes the standard buttons to the right; widgets inserted later
  // at index 0 stand to its left.
  m_buttonRow->addStretch();
  m_buttonRow->addWidget(m_btnAbout);
  m_buttonRow->addWidget(m_btnScan);
  m_buttonRow->addWidget(btnOk);
  m_buttonRow->addWidget(btnCancel);

  auto* schemeGroup = new QGroupBox(tr("configuration scheme management"), this);
  m_schemeGroup = schemeGroup;
  auto* schemeLayout = new QVBoxLayout(schemeGroup);
  create_scheme_management_ui(schemeLayout);
  // As wide as its texts in the session's language (at least the old 195 pixels), its height free.
  schemeGroup->setFixedWidth(std::max(195, schemeGroup->sizeHint().width()));
  auto* right = new QVBoxLayout;
  right->addWidget(m_tabs);
  auto* middle = new QHBoxLayout;
  middle->addWidget(schemeGroup);
  middle->addLayout(right);
  auto* main = new QVBoxLayout(this);
  main->addLayout(middle);
  main->addWidget(buttonWidget);

  // Page and scroll area start without a parent. They get an owner in finishPage, so each page
  // opened here has to be finished.
  auto newPage = [this](QScrollArea** area, QWidget** page, QFormLayout** form) {
    *area = new QScrollArea;
    (*area)->setWidgetResizable(true);
    (*area)->setAlignment(Qt::AlignCenter);
    *page = new QWidget;
    *form = new QFormLayout(*page);
  };
  QScrollArea* area = nullptr;
  QWidget* page = nullptr;
  QFormLayout* form = nullptr;
  // A page is open before the loop, so options listed ahead of the first group also have a form to
  // go to.
  newPage(&area, &page, &form);
  bool firstGroup = true;
  for (int i = 0; i < m_options.size(); ++i) {
    const SANE_Option_Descriptor* desc = m_options[i].desc;
    if (!desc) continue;
    // Ids are list positions plus one. SANE reserves option 0 for the option count, so the first
    // entry here is option 1.
    const int id = i + 1;
    if (desc->type == SANE_TYPE_GROUP) {
      const QString title = QString::fromUtf8(desc->title ? desc->title : "");
      // The first group just names the page that is already open; a later group closes the current
      // page and opens the next. This avoids an empty tab at the front.
      if (firstGroup) {
        area->setWindowTitle(title);
        firstGroup = false;
      } else {
        finishPage(m_tabs, area, page);
        newPage(&area, &page, &form);
        area->setWindowTitle(title);
      }
      // Groups have no widget and leave a null entry, which readers of m_widgets must expect;
      // find_control skips it.
      m_widgets.append(nullptr);
    } else {
      addOptionRow(id, desc, form);
    }
    // Also called for an option that got no row, so the ids and values kept by name do not depend
    // on what is displayed.
    storeNamedOption(id, desc, m_options[i].value);
  }

  // About stands at the left end of the row, device buttons between it and the stretch.
  m_buttonRow->removeWidget(m_btnAbout);
  // Done after the loop, because device buttons are inserted at index 0 as well; the last one
  // inserted ends up leftmost.
  m_buttonRow->insertWidget(0, m_btnAbout, 0, Qt::AlignRight);
  updateUIStatus();
  // A page is otherwise closed by the group that follows it, so the last one is added here. With
  // no options at all this gives a single untitled tab.
  finishPage(m_tabs, area, page);
}

void zt_settingdialog::finishPage(QTabWidget* tabs, QScrollArea* area, QWidget* page) {
  area->setWidget(page);
  // The window title of the scroll area just carries the group's name from createUI to the tab.
  tabs->addTab(area, area->windowTitle());
}

void zt_settingdialog::addOptionRow(int id, const SANE_Option_Descriptor* desc, QFormLayout* form) {
  const QString title = QString::fromUtf8(desc->title ? desc->title : "") + " : ";
  const QString tip = QString::fromUtf8(desc->desc ? desc->desc : "");
  const std::string name = desc->name ? desc->name : "";
  const char* typeKey = property_combox_data_type_.c_str();
  // Ties a widget to its option. Slider rows call this twice with one id, so find_control returns
  // both the slider and the spin box.
  auto track = [this, id, &tip](QWidget* widget) {
    widget->setProperty("controls_id", id);
    widget->setToolTip(tip);
    m_widgets.append(widget);
    // A value changes under the wheel only once the user has chosen the widget; otherwise the wheel
    // scrolls the page (eventFilter).
    if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QSlider*>(widget)) {
      // Spin boxes and combo boxes normally take the focus from the wheel too. StrongFocus leaves
      // clicking and tabbing, and eventFilter depends on that when it reads focus as a choice by
      // the user.
      widget->setFocusPolicy(Qt::StrongFocus);
      widget->installEventFilter(this);
    }
  };
  auto sliderRow = [&](QSlider* slider, QWidget* spin) {
    auto* box = new QWidget;
    box->setMinimumWidth(300);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    slider->setMinimumWidth(120);
    spin->setMinimumWidth(150);
    row->addWidget(slider);
    row->addWidget(spin);
    // Remembers which slider and spin box show the same option.
    m_pairs.append(qMakePair(static_cast<QObject*>(slider), static_cast<QObject*>(spin)));
    track(slider);
    track(spin);
    form->addRow(title, box);
    if (name == "threshold" || name == "anti-noise-level" || name == "margin") slider->setProperty(kNoWheel, true);
    connect(slider, &QSlider::valueChanged, this, &zt_settingdialog::slot_sliderClicked);
  };

  switch (desc->type) {
    case SANE_TYPE_BUTTON: {
      auto* button = new QPushButton(QString::fromUtf8(desc->title ? desc->title : ""));
      button->setToolTip(tip);
      button->setProperty("controls_id", id);
      // Each device button goes in at index 0, so they stand in reverse order of the options. They
      // are not added to m_widgets, so find_control does not return them.
      m_buttonRow->insertWidget(0, button, 0, Qt::AlignRight);
      connect(button, &QPushButton::clicked, this, &zt_settingdialog::slot_pushButtonClicked);
      break;
    }
    case SANE_TYPE_BOOL: {
      auto* check = new QCheckBox;
      track(check);
      connect(check, &QCheckBox::stateChanged, this, &zt_settingdialog::slot_checkedClicked);
      // These two switches share their row with a button that opens the matching editor. The
      // buttons are kept in members so that other methods can reach them.
      if (name == "is-custom-gamma" || name == "is-custom-area") {
        auto* box = new QWidget;
        box->setMaximumWidth(200);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(check);
        auto* button = new QPushButton(name == "is-custom-gamma" ? tr("custom tone curve") : tr("regional crop"));
        button->setFixedWidth(150);
        row->addWidget(button);
        if (name == "is-custom-gamma") {
          m_gammaButton = button;
          connect(button, &QPushButton::clicked, this, &zt_settingdialog::slot_gammaButtonClicked);
          form->addRow(title, box);
        } else {
          m_cropButton = button;
          connect(button, &QPushButton::clicked, this, &zt_settingdialog::slot_cutButtonClicked);
          m_cropLabel = new QLabel(title);
          form->addRow(m_cropLabel, box);
        }
      } else {
        form->addRow(title, check);
      }
      break;
    }
    case SANE_TYPE_STRING:
      if (desc->constraint_type == SANE_CONSTRAINT_NONE) {
        auto* edit = new QLineEdit;
        // The mask takes SANE's three lowest capability bits: software select 1, hardware select 2
        // and software detect 4. Exactly 4 means the value can be read but not set, so the field
        // is disabled; 5 leaves it enabled.
        edit->setEnabled((desc->cap & 7) != SANE_CAP_SOFT_DETECT);
        track(edit);
        form->addRow(title, edit);
        connect(edit, &QLineEdit::textChanged, this, &zt_settingdialog::slot_lineEditInput);
      } else if (desc->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
        auto* combo = new QComboBox;
        // The list ends with a null pointer. The text shown comes from device_texts and can differ
        // from the device's own string, so a slot must not take it for the raw value.
        for (const SANE_String_Const* s = desc->constraint.string_list; s && *s; ++s)
          combo->addItem(device_texts::shown(desc->name, *s));
        combo->setProperty(typeKey, 0);
        track(combo);
        form->addRow(title, combo);
        // Connected after the items are in, because adding the first item already changes the
        // current text and would look like a choice by the user.
        connect(combo, &QComboBox::currentTextChanged, this, &zt_settingdialog::slot_string_list_comboBoxClicked);
      }
      break;
    case SANE_TYPE_INT:
      if (desc->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        auto* combo = new QComboBox;
        const SANE_Word* list = desc->constraint.word_list;
        // Element 0 of a SANE word list is the number of values that follow: {3, 100, 200, 300}
        // gives three entries.
        for (int k = 1; list && k <= list[0]; ++k) combo->addItem(QString::number(list[k]));
        combo->setProperty(typeKey, 1);
        track(combo);
        form->addRow(title, combo);
        connect(combo, &QComboBox::currentTextChanged, this, &zt_settingdialog::slot_string_list_comboBoxClicked);
      } else if (desc->constraint_type == SANE_CONSTRAINT_RANGE && desc->constraint.range) {
        const SANE_Range* r = desc->constraint.range;
        auto* slider = new QSlider(Qt::Horizontal);
        // The range is set before sliderRow connects the signals: a minimum of 50 moves the value
        // from 0 to 50, which must not count as an edit.
        slider->setRange(r->min, r->max);
        auto* spin = new QSpinBox;
        spin->setRange(r->min, r->max);
        spin->setSingleStep(1);
        sliderRow(slider, spin);
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, &zt_settingdialog::slot_spinBoxClicked);
      } else if (desc->constraint_type == SANE_CONSTRAINT_NONE) {
        auto* spin = new QSpinBox;
        spin->setMinimumWidth(150);
        // Without a constraint from the device, 1 to 1000 applies, and QSpinBox pulls a value
        // outside it to the nearer limit.
        spin->setRange(1, 1000);
        track(spin);
        form->addRow(title, spin);
        connect(spin, qOverload<int>(&QSpinBox::valueChanged), this, &zt_settingdialog::slot_spinBoxClicked);
      }
      break;
    case SANE_TYPE_FIXED:
      if (desc->constraint_type == SANE_CONSTRAINT_RANGE && desc->constraint.range) {
        const SANE_Range* r = desc->constraint.range;
        auto* slider = new QSlider(Qt::Horizontal);
        // QSlider knows integers only, so it works in hundredths: a range of 0.5 to 2.0 becomes 50
        // to 200. Slots have to convert between it and the spin box.
        slider->setRange(static_cast<int>(unfix(r->min) * 100), static_cast<int>(unfix(r->max) * 100));
        auto* spin = new QDoubleSpinBox;
        spin->setDecimals(2);
        spin->setSingleStep(0.01);
        spin->setRange(unfix(r->min), unfix(r->max));
        sliderRow(slider, spin);
        connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &zt_settingdialog::slot_doubleSpinboxClicked);
      } else if (desc->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        // Fixed-point words listed as numbers; no range is read from the list.
        auto* combo = new QComboBox;
        const SANE_Word* list = desc->constraint.word_list;
        // Same layout as the integer list, with the count in element 0, but each word is converted
        // before it is shown.
        for (int k = 1; list && k <= list[0]; ++k) combo->addItem(QString::number(unfix(list[k])));
        combo->setProperty(typeKey, 2);
        track(combo);
        form->addRow(title, combo);
        connect(combo, &QComboBox::currentTextChanged, this, &zt_settingdialog::slot_string_list_comboBoxClicked);
      } else {
        // No constraint: a plain spin box without limits of its own.
        auto* spin = new QDoubleSpinBox;
        spin->setMinimumWidth(150);
        spin->setDecimals(2);
        spin->setSingleStep(0.01);
        spin->setRange(-kFixedLimit, kFixedLimit);
        track(spin);
        form->addRow(title, spin);
        connect(spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
                &zt_settingdialog::slot_doubleSpinboxClicked);
      }
      break;
    // Other types get neither row nor widget.
    default:
      break;
  }
}

// Remembers ids and start values of the options that other parts of the dialog need by name. An
// option without a name matches none of the branches.
void zt_settingdialog::storeNamedOption(int id, const SANE_Option_Descriptor* desc, const QVariant& value) {
  const std::string name = desc->name ? desc->name : "";
  // The constraint is a union, so the range pointer may be read only when the type says that a
  // range is stored.
  const bool range = desc->constraint_type == SANE_CONSTRAINT_RANGE && desc->constraint.range;
  if (name == "resolution") {
    m_resolutionId = id;
    m_dpi = value.toInt();
  } else if (name == "paper") {
    m_paperId = id;
    m_paper = value.toString();
  } else if (name == "tl-x") {
    m_tlxId = id;
    m_cropLeft = unfix(value.toInt());
    // The largest crop offsets come from the two top-left options; without a range the members
    // keep their earlier values.
    if (range) m_maxLeft = unfix(desc->constraint.range->max);
  } else if (name == "tl-y") {
    m_tlyId = id;
    m_cropTop = unfix(value.toInt());
    if (range) m_maxTop = unfix(desc->constraint.range->max);
  } else if (name == "br-x") {
    m_brxId = id;
    m_cropRight = unfix(value.toInt());
  } else if (name == "br-y") {
    m_bryId = id;
    m_cropBottom = unfix(value.toInt());
  } else if (name == "mode") {
    m_modeId = id;
    m_mode = value.toString();
  }
}

QVector<QWidget*> zt_settingdialog::find_control(int id) const {
  QVector<QWidget*> found;
  for (QWidget* widget : m_widgets) {
    // A widget without the property reads as 0, which matches no option, since ids start at 1.
    if (widget && widget->property("controls_id").toInt() == id) found.append(widget);
  }
  return found;
}

const SANE_Option_Descriptor* zt_settingdialog::find_option_description(int id) const {
  for (const auto& entry : m_optionList) {
    if (entry.first == id) return entry.second;
  }
  return nullptr;
}

// `id` may be null, and it is left untouched when no option has the name.
const SANE_Option_Descriptor* zt_settingdialog::find_option_description(const std::string& name, int* id) const {
  for (const auto& entry : m_optionList) {
    if (entry.second && entry.second->name && name == entry.second->name) {
      if (id) *id = entry.first;
      return entry.second;
    }
  }
  return nullptr;
}

QString zt_settingdialog::md5(QString text) {
  // The digest covers the UTF-8 bytes and is returned as 32 lower-case hex digits.
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

void zt_settingdialog::FuncNotify(int event, void* data, int status) {
  // Two events matter here: 8 is passed on as scanning, 12 as finished.
  if (event != 8 && event != 12) return;
  // Held from the lookup until the signal is posted. The function has no dialog of its own and
  // must find the current one on each call; with none there, the event is dropped.
  std::lock_guard<std::mutex> hold(Manager::progressLock());
  Manager* manager = Manager::currentLocked();
  zt_settingdialog* dialog = manager ? manager->settingUi() : nullptr;
  if (!dialog) return;
  // The text is used only with a non-zero status. It is copied into a QString at once, because the
  // queued slot runs later, when the caller's buffer may have changed.
  const QString info = status != 0 && data ? QString::fromUtf8(static_cast<const char*>(data)) : QString();
  emit dialog->scan_status(info, event == 8);
}

void zt_settingdialog::on_scan_status(QString info, bool isScanning) {
  // The message is shown first and waits for the user, so after a failed scan the dialog closes
  // only once the text has been acknowledged.
  if (!info.isEmpty()) {
    QMessageBox box(QMessageBox::Information, tr("Prompt"), info, QMessageBox::Ok, this);
    box.exec();
  }
  m_scanning = isScanning;
  setEnabled(!isScanning);
  // While a scan runs, close() merely hides the dialog and the object stays alive. The attribute
  // has to be back on before the close() below, or that call would not delete it.
  setAttribute(Qt::WA_DeleteOnClose, !isScanning);
  if (!isScanning) {
    // Set before close(), since the destructor picks the result code from it.
    m_closedAfterScan = true;
    close();
  }
}

bool zt_settingdialog::eventFilter(QObject* watched, QEvent* event) {
  // Only wheel events of widgets are handled; the test also makes the cast below valid.
  if (event->type() != QEvent::Wheel || !watched || !watched->isWidgetType()) return QDialog::eventFilter(watched, event);
  auto* widget = static_cast<QWidget*>(watched);
  // The threshold, noise and margin sliders never take the wheel.
  if (widget->property(kNoWheel).toBool()) return true;
  if (widget->hasFocus()) return QDialog::eventFilter(watched, event);
  // Not chosen: the wheel goes to the page around the widget, whose value stays.
  for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(up)) {
      // Sent straight to the scroll bar, so the page moves while the widget under the pointer
      // never sees the event. Returning true stops it there.
      QCoreApplication::sendEvent(area->verticalScrollBar(), event);
      return true;
    }
  }
  // Without a scroll area around the widget the event is swallowed, so the value still cannot
  // change by accident.
  return true;
}

void zt_settingdialog::keyPressEvent(QKeyEvent* event) {
  // Return acts like the OK button wherever the key arrives here. The keypad's Enter is a
  // different key and goes on to QDialog, which presses the default button, also OK.
  if (event->key() == Qt::Key_Return) {
    m_closeCode = 0;
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

void zt_settingdialog::slot_buttonScanClicked() {
  m_closeCode = 3;
  // The dialog stays open. It is closed later by on_scan_status when the end of the scan is
  // reported.
  if (m_callback && !m_callbackCleared) m_callback(UI_RESULT_START_SCAN);
}

void zt_settingdialog::slot_buttonOkClicked() {
  // The code is set first, because close() runs the close handling before it returns.
  m_closeCode = 0;
  close();
}

void zt_settingdialog::slot_buttonCancelClicked() {
  // Cancel differs from OK by this code alone: 1 instead of 0.
  m_closeCode = 1;
  close();
}
