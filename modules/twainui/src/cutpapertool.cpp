// Crop-area dialog: paper, resolution and unit, the crop widget and the four value fields.
#include "cutpapertool.h"

#include <climits>
#include <cmath>

#include "cutdialog.h"
#include "number_convert.h"
#include "ui_cutpapertool.h"

namespace {

// Couples the crop widget with four text fields, a unit selector and a size label. The widget
// alone holds the rectangle; the fields only show it as text. Typed text is parsed, checked
// against the sheet or the opposite edge and handed to the widget, whose signals write values back
// with setText. Since setText doesn't emit textEdited, that path can't loop. A unit change must
// reach the widget before the label and fields are read again, because the widget's getters and
// signals use its current unit.
const double kInchPerMm = 0.03937;

// Six significant digits without trailing zeros: 210.0 reads "210" and 12.35 stays "12.35".
QString sixDigits(double v) { return QString::number(v, 'g', 6); }

}  // namespace

CutPaperTool::CutPaperTool(int dpi, const QString& paperName, int width, int unit, QWidget* parent)
    : QDialog(parent), ui(new Ui::CutPaperTool) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

  // Connected before the paper is set, because setPaperSize already emits values that should reach
  // the fields.
  connect(ui->widget, &cutDialog::cutRectX, this, &CutPaperTool::cutRectXSlot);
  connect(ui->widget, &cutDialog::cutRectY, this, &CutPaperTool::cutRectYSlot);
  connect(ui->widget, &cutDialog::cutRectWidth, this, &CutPaperTool::cutRectWidthSlot);
  connect(ui->widget, &cutDialog::cutRectHeight, this, &CutPaperTool::cutRectHeightSlot);
  connect(ui->widget, &cutDialog::lineEditEnable, this, &CutPaperTool::lineEditEnableSlot);

  ui->widget->setSizeType(SIZE_MM);
  m_dpi = dpi;
  ui->dpiLab->setText(QString::number(dpi));
  // Must precede setPaperSize, which passes the widget's resolution to the paper lookup.
  ui->widget->setDpiValue(dpi);
  m_paperName = paperName;
  ui->paperLab->setText(paperName);
  ui->widget->setPaperSize(paperName, width);
  setSizeLabel();
  // Read after setPaperSize, which has just fixed the widget's width.
  setFixedWidth(ui->widget->width() + 40);
  // Starts with the whole sheet as the crop; a caller with a stored rectangle replaces it through
  // setCutRectMM.
  setSizeInit();

  // The unit comes from a stored scheme; an index the selector does not have means millimetres.
  if (unit < 0 || unit >= ui->comboBox_2->count()) {
    unit = 0;
  }
  // Emits a change only if the index differs from the current one. The slot then switches the
  // widget's unit; otherwise the millimetres set above stay.
  ui->comboBox_2->setCurrentIndex(unit);
  // Needed because the slot that normally sets m_unit doesn't run when the index is unchanged.
  m_unit = unit;
}

CutPaperTool::~CutPaperTool() { delete ui; }

void CutPaperTool::paintEvent(QPaintEvent*) {}

void CutPaperTool::setCutRectMM(QRectF& rect) {
  ui->startXEdt->setText(sixDigits(rect.x()));
  ui->startYEdt->setText(sixDigits(rect.y()));
  ui->rectWidth->setText(sixDigits(rect.width()));
  ui->rectHeight->setText(sixDigits(rect.height()));
  ui->widget->setCutRectMM(rect);
  update();
  setSizeLabel();
  // Replaces the millimetre text written above with the widget's values in the selected unit.
  ui->widget->refreshView();
}

void CutPaperTool::setCutRectPixel(QRectF& rect) {
  // refreshView below rewrites the fields in the current unit; without a resolution there
  // are no millimetres to show first.
  if (m_dpi != 0) {
    // Pixels over dpi are inches, and inches over 0.03937 are millimetres: 1654 pixels at 200 dpi
    // give about 210.06.
    ui->startXEdt->setText(sixDigits(rect.x() / m_dpi / kInchPerMm));
    ui->startYEdt->setText(sixDigits(rect.y() / m_dpi / kInchPerMm));
    ui->rectWidth->setText(sixDigits(rect.width() / m_dpi / kInchPerMm));
    ui->rectHeight->setText(sixDigits(rect.height() / m_dpi / kInchPerMm));
  }
  ui->widget->setCutRectPixel(rect);
  update();
  setSizeLabel();
  ui->widget->refreshView();
}

QRectF CutPaperTool::getCutRectMM() { return ui->widget->getCutRectMM(); }

QRectF CutPaperTool::getCutRectPixel() { return ui->widget->getCutRectPixel(); }

// The selector's index doubles as the SIZETYPE value, so the order of its entries must match that
// enum.
int CutPaperTool::getUnit() { return ui->comboBox_2->currentIndex(); }

void CutPaperTool::setSizeLabel() {
  const QSizeF size = ui->widget->getPaperSize();
  QString w, h;
  if (ui->comboBox_2->currentIndex() == SIZE_INCH) {
    w = QString::number(size.width(), 'f', 2);
    h = QString::number(size.height(), 'f', 2);
  } else {
    // The sizes come out of a scale and a ratio: 296.99999 still reads 297.
    w = QString::number(saturatingInt(size.width() + 0.001));
    h = QString::number(saturatingInt(size.height() + 0.001));
  }
  ui->sizeLabel->setText(QStringLiteral("(") + w + QStringLiteral(" * ") + h + QStringLiteral(")"));
}

void CutPaperTool::setSizeInit() {
  const QSizeF size = ui->widget->getPaperSize();
  // The start goes first because the widget measures width and height from it. Size and setters
  // use the same unit, so the sheet comes out whole in each unit.
  ui->widget->setCutRectStartX(0);
  ui->widget->setCutRectStartY(0);
  ui->widget->setCutRectWidth(size.width());
  ui->widget->setCutRectHeight(size.height());
  ui->startXEdt->setText(QStringLiteral("0"));
  ui->startYEdt->setText(QStringLiteral("0"));
  // Whole units as in the size label: a landscape sheet's 209.99999 mm reads 210.
  ui->rectWidth->setText(QString::number(saturatingInt(size.width() + 0.001)));
  ui->rectHeight->setText(QString::number(saturatingInt(size.height() + 0.001)));
}

void CutPaperTool::cutRectXSlot(double x) { ui->startXEdt->setText(sixDigits(x)); }
void CutPaperTool::cutRectYSlot(double y) { ui->startYEdt->setText(sixDigits(y)); }
void CutPaperTool::cutRectWidthSlot(double w) { ui->rectWidth->setText(sixDigits(w)); }
void CutPaperTool::cutRectHeightSlot(double h) { ui->rectHeight->setText(sixDigits(h)); }

// Driven by the pointer entering and leaving the crop widget: the fields are locked while it is
// over the widget, so a drag and typing don't compete.
void CutPaperTool::lineEditEnableSlot(bool b) {
  ui->startXEdt->setEnabled(b);
  ui->startYEdt->setEnabled(b);
  ui->rectWidth->setEnabled(b);
  ui->rectHeight->setEnabled(b);
}

void CutPaperTool::on_startXEdt_textEdited(QString arg1) {
  // Empty or unreadable text parses as 0 and moves the start to the sheet's edge. A start beyond
  // the right edge is ignored: the text stays, the rectangle doesn't change.
  double v = arg1.toDouble();
  if (v > ui->widget->getCutRectRight()) {
    return;
  }
  if (m_unit == SIZE_PIXEL) {
    // In pixels the text must be a whole number; toInt returns 0 for other text.
    v = arg1.toInt();
  }
  ui->widget->setCutRectStartX(v);
}

void CutPaperTool::on_startYEdt_textEdited(QString arg1) {
  double v = arg1.toDouble();
  if (v > ui->widget->getCutRectBottom()) {
    return;
  }
  if (m_unit == SIZE_PIXEL) {
    v = arg1.toInt();
  }
  ui->widget->setCutRectStartY(v);
}

void CutPaperTool::on_rectWidth_textEdited(QString arg1) {
  double v = arg1.toDouble();
  // The room left is the paper minus the start: on a 210 mm sheet with start 20, a width of 180 is
  // taken and 200 is ignored.
  if (ui->widget->getPaperSize().width() - ui->widget->getCutRectStartPos().x() < v) {
    return;
  }
  if (m_unit == SIZE_PIXEL) {
    v = arg1.toInt();
  }
  ui->widget->setCutRectWidth(v);
}

void CutPaperTool::on_rectHeight_textEdited(QString arg1) {
  double v = arg1.toDouble();
  if (ui->widget->getPaperSize().height() - ui->widget->getCutRectStartPos().y() < v) {
    return;
  }
  if (m_unit == SIZE_PIXEL) {
    v = arg1.toInt();
  }
  ui->widget->setCutRectHeight(v);
}

void CutPaperTool::on_comboBox_2_currentIndexChanged(int index) {
  m_unit = index;
  const char* unitText = nullptr;
  switch (index) {
    case SIZE_MM:
      unitText = "mm";
      ui->widget->setSizeType(SIZE_MM);
      break;
    case SIZE_INCH:
      unitText = "in";
      ui->widget->setSizeType(SIZE_INCH);
      break;
    case SIZE_PIXEL:
      unitText = "px";
      ui->widget->setSizeType(SIZE_PIXEL);
      break;
    // An index of -1, as from an emptied selector, leaves the labels and the widget's unit
    // unchanged.
    default: break;
  }
  if (unitText != nullptr) {
    const QString text = QString::fromLatin1(unitText);
    ui->xLabel->setText(text);
    ui->yLabel->setText(text);
    ui->wLabel->setText(text);
    ui->hLabel->setText(text);
  }
  update();
  setSizeLabel();
  ui->widget->refreshView();
}

void CutPaperTool::on_buttonBox_accepted() { accept(); }

void CutPaperTool::on_buttonBox_rejected() { reject(); }

void CutPaperTool::on_pbtn_init_clicked() { setSizeInit(); }
