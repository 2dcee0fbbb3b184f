// The backend selection dialog: loading a backend library by its path and binding its SANE entry points.
#include "dialog_source_select.h"

#include <stdio.h>
#include <string.h>

#include <QMessageBox>

#include "dllmain.h"
#include "ui_dialog_source_select.h"

namespace {

// Entry points in lookup order, with the table slot each one fills; slots 10 and 12 stay empty.
struct EntryPoint {
  // Takes the backend name as its single argument, so the name "test" turns the first entry into
  // "sane_test_init".
  const char* format;
  size_t slot;
};
const EntryPoint kEntryPoints[] = {
    {"sane_%s_init", 13},          {"sane_%s_exit", 14},
    {"sane_%s_get_devices", 0},    {"sane_%s_open", 1},
    {"sane_%s_close", 2},          {"sane_%s_start", 6},
    {"sane_%s_read", 7},           {"sane_%s_cancel", 8},
    {"sane_%s_set_io_mode", 9},    {"sane_%s_strstatus", 11},
    {"sane_%s_get_parameters", 5}, {"sane_%s_get_option_descriptor", 3},
    {"sane_%s_control_option", 4},
};
// Counts the pointer-sized slots in the table; FindFunctions checks each slot against it before
// writing.
const size_t kApiSlots = sizeof(SANEAPI) / sizeof(void*);
const size_t kNameBuffer = 256;

// Stores by byte offset, so slot 3 with 8-byte pointers lands at byte 24. This relies on SANEAPI
// being a plain run of pointers in the order the slot numbers assume; reordering its members would
// silently bind the wrong functions.
void setSlot(SANEAPI* api, size_t slot, void* proc) {
  memcpy(reinterpret_cast<char*>(api) + slot * sizeof(void*), &proc, sizeof proc);
}

}  // namespace

// The list is filled in the order of m_sources, which lets the OK handler use the selected row
// directly as a vector index. Sorting or filtering the widget would break that match.
Dialog_Source_Select::Dialog_Source_Select(const std::vector<std::pair<std::string, std::string>>& sources,
                                           QWidget* parent)
    : QDialog(parent), ui(new Ui_Dialog_Source_Select), m_sources(sources) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  for (const auto& source : m_sources) ui->listWidget->addItem(QString::fromUtf8(source.first.c_str()));
  if (ui->listWidget->count() > 0) ui->listWidget->setCurrentRow(0);
}

Dialog_Source_Select::~Dialog_Source_Select() { delete ui; }

void Dialog_Source_Select::GetSaneAPI(SANEAPI* api) const {
  if (api) *api = m_saneApi;
}

ZtResult Dialog_Source_Select::FindFunctions(ZtDll__* dll, const char* name, SANEAPI* api) {
  if (!dll || !name || !api) return ZTBASE_ERR_INVALIDARG;
  for (const EntryPoint& entry : kEntryPoints) {
    static_assert(sizeof(kEntryPoints) / sizeof(kEntryPoints[0]) == 13, "thirteen entry points");
    char symbol[kNameBuffer];
    const int length = snprintf(symbol, sizeof symbol, entry.format, name);
    // snprintf returns the length it wanted to write, so 256 or more means the symbol was cut off
    // and must not be looked up.
    if (length < 0 || static_cast<size_t>(length) >= sizeof symbol) return ZTBASE_ERR_INVALIDARG;
    ZtPointer proc = nullptr;
    const ZtResult found = ZtBase_GetDllProcAddress(dll, symbol, &proc);
    if (found != ZTBASE_ERR_OK) return found;
    if (entry.slot < kApiSlots) setSlot(api, entry.slot, proc);
  }
  return ZTBASE_ERR_OK;
}

void Dialog_Source_Select::on_pushButton_OK_clicked() {
  const int row = ui->listWidget->currentRow();
  // The row is -1 when nothing is selected; the dialog then simply stays open.
  if (row < 0 || row >= static_cast<int>(m_sources.size())) return;
  const std::string& name = m_sources[row].first;
  const std::string& path = m_sources[row].second;

  // Only a path is handed to the loader: a bare file name would let the library search path (or a
  // library already loaded under that name) supply another file.
  ZtDll__* dll = nullptr;
  if (path.find('/') == std::string::npos || ZtBase_CreateDll(path.c_str(), &dll) != ZTBASE_ERR_OK) {
    ErrorLog(twainui_log(), "[Dialog_Source_Select] cannot load backend %s from %s", name.c_str(), path.c_str());
    QMessageBox::information(this, tr("tips"), tr("Load library failed"), QMessageBox::Ok);
    return;
  }

  // Binding goes into a local table because a failed lookup leaves the earlier slots already
  // filled.
  SANEAPI api{};
  const ZtResult found = FindFunctions(dll, name.c_str(), &api);
  if (found != ZTBASE_ERR_OK) {
    ErrorLog(twainui_log(), "[Dialog_Source_Select] backend %s lacks an entry point (%u)", name.c_str(), found);
    // The library is unloaded here because no member refers to it yet. The dialog stays open, so
    // another backend can be tried.
    ZtBase_DestroyDll(dll);
    QMessageBox::information(this, tr("tips"), tr("Find function failed"), QMessageBox::Ok);
    return;
  }

  // The results are stored only after both loading and binding have succeeded, so a cancelled
  // dialog leaves the name empty, the library null and the table zeroed.
  m_manuName = name;
  m_dll = dll;
  m_saneApi = api;
  accept();
}

void Dialog_Source_Select::on_pushButton_Cancel_clicked() { reject(); }
