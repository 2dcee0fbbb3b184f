// Settings dialog tools: the About box, the tone-curve dialog on the gamma record and the crop-area dialog.
#include <string.h>

#include <cmath>

#include <limits>

#include <QList>
#include <QMessageBox>
#include <QPoint>
#include <QRectF>
#include <QVector>

#include "custom_gamma.h"
#include "cutpapertool.h"
#include "dllmain.h"
#include "number_convert.h"
#include "setpicclrtool.h"
#include "tarlumo.h"
#include "zt_settingdialog.h"

namespace {

// A length rounded to 0.01 mm, so that 109.99998 mm becomes the 110 mm the user chose.
double toHundredths(double mm) { return std::round(mm * 100.0) / 100.0; }

}  // namespace

// Builds one paragraph per table row and shows them in a modal box. A row reads "Not supported"
// when the backend entry point is missing or its GET is not GOOD, so one failed option never hides
// the others.
void zt_settingdialog::slot_buttonAboutClicked() {
  // The text flag decides what memory the backend gets to fill: a 256-byte buffer when true, a
  // single SANE_Word when false. A string option marked false would be written over one word.
  struct Line {
    int option;
    bool text;
    QString paragraph;
  };
  const Line lines[] = {
      {SANE_IO_DEV_MODEL, true, tr("<p>Device model: %1</p>")},
      {SANE_IO_DRV_VER, true, tr("<p>Driver version: %1</p>")},
      {SANE_IO_FMW_VER, true, tr("<p>Firmware number: %1</p>")},
      {SANE_IO_DEV_SN, true, tr("<p>Serial number: %1</p>")},
      {SANE_IO_ROLL_CNT, false, tr("<p>Roller count: %1</p>")},
      {SANE_IO_TOTAL_CNT, false, tr("<p>History count: %1</p>")},
      {SANE_IO_INITIAL_BOOT_TIME, true, tr("<p>Initial startup time: %1</p>")},
  };
  QString body;
  for (const Line& line : lines) {
    QString shown = tr("Not supported");
    if (m_api.sane_control_option_api) {
      if (line.text) {
        char buffer[256];
        memset(buffer, 0, sizeof buffer);
        if (m_api.sane_control_option_api(m_handle, line.option, SANE_ACTION_GET_VALUE, buffer, nullptr) ==
            SANE_STATUS_GOOD) {
          // fromUtf8 reads up to the first NUL, so the last byte is forced to zero in case the
          // reply fills the whole buffer.
          buffer[sizeof buffer - 1] = '\0';
          shown = QString::fromUtf8(buffer);
        }
      } else {
        SANE_Word word = 0;
        if (m_api.sane_control_option_api(m_handle, line.option, SANE_ACTION_GET_VALUE, &word, nullptr) ==
            SANE_STATUS_GOOD)
          shown = QString::number(word);
      }
    }
    body += line.paragraph.arg(shown);
  }
  QMessageBox box(QMessageBox::NoIcon, tr("about ") + QString::fromUtf8(m_devName.c_str()), body, QMessageBox::Ok,
                  this);
  box.setStyleSheet(lang_get_cur_code_page() == LANG_CODE_PAGE_VI ? "QLabel{min-width: 320px;}"
                                                                  : "QLabel{min-width: 300px;}");
  box.exec();
}

// Edits the gamma record in place. Key points and indices go from the record into the tool; after
// OK, key points, computed tables and indices come back and the whole record is sent. Cancelling
// returns before the record is touched.
void zt_settingdialog::slot_gammaButtonClicked() {
  using custom_gamma::Curve;
  // This is the size of the whole record only while m_gamma is an array member; for a pointer it
  // would be the pointer's size.
  const size_t size = sizeof m_gamma;
  // The mode texts are held in the language of the dialog, while the literals below are in the
  // default language, so both are converted before comparing.
  const std::string mode = to_default_language(m_mode.toUtf8().constData(), nullptr);
  const std::string multi = to_default_language(m_multioutType.toUtf8().constData(), nullptr);
  const bool gray = mode == "256级灰度" || mode == "黑白" || multi == "灰度+黑白";

  setPicClrTool tool(gray ? 1 : 0, this);
  if (gray) {
    QList<QPoint> keys = custom_gamma::readKeyPoints(m_gamma, size, custom_gamma::kGrayCurve);
    if (!keys.isEmpty()) tool.setGrayKeyTable(keys);
  } else {
    QVector<QList<QPoint>> table;
    // The four curves are handed over together or not at all: if, say, only the red list is empty,
    // the tool keeps its own starting curves for all four.
    bool complete = true;
    for (Curve curve : {custom_gamma::kRgbCurve, custom_gamma::kRedCurve, custom_gamma::kGreenCurve,
                        custom_gamma::kBlueCurve}) {
      table.append(custom_gamma::readKeyPoints(m_gamma, size, curve));
      complete = complete && !table.last().isEmpty();
    }
    if (complete) tool.setRGBKeyTable(table);
  }
  int preset = 0;
  int channel = 0;
  custom_gamma::readIndices(m_gamma, size, &preset, &channel);
  tool.setRgbAndColorType(preset, channel);
  if (tool.exec() != QDialog::Accepted) return;

  if (gray) {
    custom_gamma::writeKeyPoints(m_gamma, size, custom_gamma::kGrayCurve, tool.getGrayKeyTable());
    tool.getGrayTable(m_gamma + custom_gamma::tableOffset(custom_gamma::kGrayCurve), 256);
  } else {
    const QVector<QList<QPoint>> table = tool.getRGBKeyTable();
    const Curve curves[] = {custom_gamma::kRgbCurve, custom_gamma::kRedCurve, custom_gamma::kGreenCurve,
                            custom_gamma::kBlueCurve};
    // A curve the tool did not return is written as an empty list; with three lists returned, k =
    // 3 stores an empty blue curve instead of reading past the end.
    for (int k = 0; k < 4; ++k)
      custom_gamma::writeKeyPoints(m_gamma, size, curves[k], k < table.size() ? table[k] : QList<QPoint>());
    // The 1024 entries are four tables of 256 written in one run from the RGB curve's offset, so
    // the red, green and blue tables must follow it directly in the record.
    tool.getRGBTable(m_gamma + custom_gamma::tableOffset(custom_gamma::kRgbCurve), 1024);
  }
  const QVector<int> indices = tool.getRgbAndColorType();
  if (indices.size() >= 2) custom_gamma::writeIndices(m_gamma, size, indices[0], indices[1]);
  if (m_api.sane_control_option_api)
    m_api.sane_control_option_api(m_handle, SANE_IO_CUSTOM_GAMMA, SANE_ACTION_SET_VALUE, m_gamma, nullptr);
  updateRestorePushButton();
}

// Lets the user set the crop area in millimetres, then stores the edges in the dialog and sends
// them to the device. Cancelling changes neither.
void zt_settingdialog::slot_cutButtonClicked() {
  const QString paper = QString::fromUtf8(to_default_language(m_paper.toUtf8().constData(), nullptr));
  CutPaperTool tool(m_dpi, paper, 300, m_customCutAreaUnit, this);
  // QRectF takes a width and height, not a right and bottom edge: left 10 and right 110 give width
  // 100, and the way back adds 10 + 100 to get 110 again.
  QRectF rect(m_cropLeft, m_cropTop, m_cropRight - m_cropLeft, m_cropBottom - m_cropTop);
  tool.setCutRectMM(rect);
  if (tool.exec() != QDialog::Accepted) return;
  // The crop widget converts through its own pixels and gives back e.g. 109.99998 for 110; hundredths of
  // a millimetre are far finer than its pixels, so the edges are rounded to them before truncation.
  const QRectF chosen = tool.getCutRectMM();
  m_cropLeft = toHundredths(chosen.x());
  m_cropTop = toHundredths(chosen.y());
  m_cropRight = toHundredths(chosen.x() + chosen.width());
  m_cropBottom = toHundredths(chosen.y() + chosen.height());
  const struct {
    int id;
    double mm;
  } edges[] = {{m_tlxId, m_cropLeft}, {m_tlyId, m_cropTop}, {m_brxId, m_cropRight}, {m_bryId, m_cropBottom}};
  for (const auto& edge : edges) {
    // A negative id marks an edge with no option to write; the member above still keeps the chosen
    // value.
    if (edge.id < 0 || !m_api.sane_control_option_api) continue;
    // SANE fixed-point words carry 16 fractional bits, so 110 mm goes out as 110 * 65536 =
    // 7208960.
    SANE_Word word = toFixed(edge.mm);
    SANE_Int info = 0;
    m_api.sane_control_option_api(m_handle, edge.id, SANE_ACTION_SET_VALUE, &word, &info);
  }
  m_customCutAreaUnit = tool.getUnit();
  updateRestorePushButton();
}
