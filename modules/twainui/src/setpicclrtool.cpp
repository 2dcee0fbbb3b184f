// Tone-curve dialog: presets, channel choice and the gray and RGB lookup tables for the device.
#include "setpicclrtool.h"

#include <QDebug>
#include <QIntValidator>

#include "ui_setpicclrtool.h"
#include "twainui_log.h"

namespace {

// The item flags of a combo box's standard model live one below the user role; flags 6
// (editable, draggable) leave an item neither selectable nor enabled, so it shows greyed.
const int kItemFlagsRole = Qt::UserRole - 1;
const int kDisabledItemFlags = Qt::ItemIsEditable | Qt::ItemIsDragEnabled;

// The values are row indexes of colorSetCmb and are passed to it unchanged. Blue comes before
// green here, while the key and lookup tables run red, green, blue, so a channel number must not
// be used as a table index.
enum Channel { kRgb = 0, kGray = 1, kRed = 2, kBlue = 3, kGreen = 4 };

void disableItem(QComboBox* box, int index) { box->setItemData(index, kDisabledItemFlags, kItemFlagsRole); }

}  // namespace

// The dialog holds no curve of its own: the curve widget keeps the points, and the dialog passes
// presets, channel changes and typed coordinates to it and reads the results back. The
// on_<object>_<signal> slots are connected by name inside setupUi(), so renaming a slot or a form
// object silently breaks that link.
setPicClrTool::setPicClrTool(int grayMode, QWidget* parent)
    : QDialog(parent), ui(new Ui::setPicClrTool), m_grayMode(grayMode) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
  setMouseTracking(true);

  // The coordinate fields stay disabled until the curve widget reports through dragPointChecked
  // that they may be edited.
  ui->inputEdt->setEnabled(false);
  ui->outputEdt->setEnabled(false);
  ui->inputEdt->setValidator(new QIntValidator(0, 255, this));
  ui->outputEdt->setValidator(new QIntValidator(0, 255, this));
  ui->widget->setFocus();

  connect(ui->widget, &Widget::mouseCoordSig, this, &setPicClrTool::mouseCoordSlot, Qt::DirectConnection);
  connect(ui->widget, &Widget::dragPointChecked, this, &setPicClrTool::lineEditEnable, Qt::DirectConnection);
  connect(ui->widget, &Widget::lineChangeSig, this, &setPicClrTool::lineChangeSlot, Qt::DirectConnection);

  if (m_grayMode == 0) {
    disableItem(ui->colorSetCmb, kGray);
  } else {
    // Row 2 is the colour-negative preset, which setRgbAndColorType() also refuses in gray mode.
    disableItem(ui->comboBox, 2);
    disableItem(ui->colorSetCmb, kRgb);
    disableItem(ui->colorSetCmb, kRed);
    disableItem(ui->colorSetCmb, kBlue);
    disableItem(ui->colorSetCmb, kGreen);
    ui->colorSetCmb->setCurrentIndex(kGray);
  }
}

setPicClrTool::~setPicClrTool() { delete ui; }

// Changing the preset row runs on_comboBox_currentIndexChanged(), which reinitialises the curves.
// Saved key points therefore have to be restored after this call, or they are replaced by the
// preset's. Values outside the accepted ones leave the matching combo box as it was.
void setPicClrTool::setRgbAndColorType(int preset, int channel) {
  if (m_grayMode == 0) {
    if (preset >= 0 && preset <= 4) {
      ui->comboBox->setCurrentIndex(preset);
    }
    if (channel == kRgb || channel == kRed || channel == kBlue || channel == kGreen) {
      ui->colorSetCmb->setCurrentIndex(channel);
    }
  } else if (preset == 0 || preset == 1 || preset == 3 || preset == 4) {
    // The colour-negative preset has no meaning for gray; the channel stays on gray.
    ui->comboBox->setCurrentIndex(preset);
  }
}

QVector<int> setPicClrTool::getRgbAndColorType() {
  return QVector<int>{ui->comboBox->currentIndex(), ui->colorSetCmb->currentIndex()};
}

// Entries are master, red, green, blue; any beyond the fourth are ignored.
void setPicClrTool::setRGBKeyTable(QVector<QList<QPoint> >& table) {
  // Entries missing from a short table leave their channels as they are.
  if (table.size() > 0) setRgbKeyPoint(table[0]);
  if (table.size() > 1) ui->widget->setRedKeyPoint(table[1]);
  if (table.size() > 2) ui->widget->setGreenKeyPoint(table[2]);
  if (table.size() > 3) ui->widget->setBlueKeyPoint(table[3]);
}

QVector<QList<QPoint> > setPicClrTool::getRGBKeyTable() {
  return QVector<QList<QPoint> >{getRgbKeyPoint(), ui->widget->getRedKeyPoint(), ui->widget->getGreenKeyPoint(),
                                 ui->widget->getBlueKeyPoint()};
}

void setPicClrTool::setGrayKeyTable(QList<QPoint>& keys) { setGrayKeyPoint(keys); }

QList<QPoint> setPicClrTool::getGrayKeyTable() { return getGrayKeyPoint(); }

void setPicClrTool::setRgbKeyPoint(const QList<QPoint>& keys) {
  qCDebug(lcWexaTwainUi) << "setRgb" << keys;
  ui->widget->setRgbKeyPoint(keys);
}

QList<QPoint> setPicClrTool::getRgbKeyPoint() const {
  const QList<QPoint> keys = ui->widget->getRgbKeyPoint();
  qCDebug(lcWexaTwainUi) << "setRgb" << keys;
  return keys;
}

void setPicClrTool::setRedKeyPoint(const QList<QPoint>& keys) { ui->widget->setRedKeyPoint(keys); }
void setPicClrTool::setGreenKeyPoint(const QList<QPoint>& keys) { ui->widget->setGreenKeyPoint(keys); }
void setPicClrTool::setBlueKeyPoint(const QList<QPoint>& keys) { ui->widget->setBlueKeyPoint(keys); }
void setPicClrTool::setGrayKeyPoint(const QList<QPoint>& keys) { ui->widget->setGrayKeyPoint(keys); }
QList<QPoint> setPicClrTool::getRedKeyPoint() const { return ui->widget->getRedKeyPoint(); }
QList<QPoint> setPicClrTool::getGreenKeyPoint() const { return ui->widget->getGreenKeyPoint(); }
QList<QPoint> setPicClrTool::getBlueKeyPoint() const { return ui->widget->getBlueKeyPoint(); }
QList<QPoint> setPicClrTool::getGrayKeyPoint() const { return ui->widget->getGrayKeyPoint(); }

QVector<int> setPicClrTool::getRgbALLPoint() { return ui->widget->getRgbALLPoint(); }
QVector<int> setPicClrTool::getRedALLPoint() { return ui->widget->getRedALLPoint(); }
QVector<int> setPicClrTool::getGreenALLPoint() { return ui->widget->getGreenALLPoint(); }
QVector<int> setPicClrTool::getBlueALLPoint() { return ui->widget->getBlueALLPoint(); }
QVector<int> setPicClrTool::getGrayALLPoint() { return ui->widget->getGrayALLPoint(); }

void setPicClrTool::getGrayTable(unsigned char* table, unsigned long length) {
  if (length != 256) {
    throw "length is not 256.";
  }
  if (table == nullptr) {
    throw "table is null.";
  }
  const QVector<int> gray = ui->widget->getGrayALLPoint();
  for (int i = 0; i < 256; ++i) {
    // Inputs the curve does not cover map to themselves: with 200 values, byte 220 becomes 220.
    // The cast keeps only the low eight bits, so a curve value of 256 would be stored as 0.
    table[i] = static_cast<unsigned char>(i < gray.size() ? gray[i] : i);
  }
}

void setPicClrTool::getRGBTable(unsigned char* table, unsigned long length) {
  if (length != 1024) {
    throw "length is not 1024.";
  }
  if (table == nullptr) {
    throw "table is null.";
  }
  // Block order of the device: master, red, green, blue.
  const QVector<int> blocks[4] = {ui->widget->getRgbALLPoint(), ui->widget->getRedALLPoint(),
                                  ui->widget->getGreenALLPoint(), ui->widget->getBlueALLPoint()};
  for (int b = 0; b < 4; ++b) {
    for (int i = 0; i < 256; ++i) {
      // Block b starts at 256 * b, so the green output (b = 2) for input 10 is byte 522. Each
      // block is completed with the identity on its own when its curve is short.
      table[256 * b + i] = static_cast<unsigned char>(i < blocks[b].size() ? blocks[b][i] : i);
    }
  }
}

// Setting the texts also fires the textChanged slots, so the coordinates travel back to the curve
// widget through setXCoorVal() and setYCoorVal(). When x is handed over, the output field still
// shows the previous y.
void setPicClrTool::mouseCoordSlot(QPoint pos) {
  ui->inputEdt->setText(QString::number(pos.x()));
  ui->outputEdt->setText(QString::number(pos.y()));
}

void setPicClrTool::lineEditEnable(bool enable) {
  ui->inputEdt->setEnabled(enable);
  ui->outputEdt->setEnabled(enable);
}

void setPicClrTool::lineChangeSlot() {
  // Editing a preset's curve starts over from the identity under "custom".
  ui->comboBox->setCurrentIndex(0);
}

void setPicClrTool::on_colorSetCmb_currentIndexChanged(int index) { ui->widget->updateCurLinePnt(index); }

// All curves are reinitialised before the preset's points are set, so nothing of the previous
// preset remains in channels the new one does not touch. Row 0, or no row at all, ends with that
// reset.
void setPicClrTool::on_comboBox_currentIndexChanged(int index) {
  ui->widget->initAllLstPnt();
  m_presetGreen.clear();
  m_presetRed.clear();
  m_presetBlue.clear();
  m_presetRgb.clear();
  switch (index) {
    case 1:
      // Inverts the master curve: input 0 gives 255 and input 255 gives 0.
      m_presetRgb = {QPoint(0, 255), QPoint(255, 0)};
      ui->widget->setLstPnt_RGB(m_presetRgb);
      break;
    case 2:
      // In each three-point preset the two end points come first and the middle point last, not in
      // x order. Here every channel falls from 255 to 0 over its own input range, red from 33 to
      // 185 and blue from 25 to 108.
      m_presetRed = {QPoint(33, 255), QPoint(185, 0), QPoint(119, 127)};
      m_presetGreen = {QPoint(28, 255), QPoint(132, 0), QPoint(77, 127)};
      m_presetBlue = {QPoint(25, 255), QPoint(108, 0), QPoint(60, 127)};
      ui->widget->setLstPnt_RED(m_presetRed);
      ui->widget->setLstPnt_GREEN(m_presetGreen);
      ui->widget->setLstPnt_BLUE(m_presetBlue);
      break;
    case 3:
      // The middle point lies below the diagonal, 130 to 101, and lowers the mid-range; preset 4
      // raises it, 103 to 125.
      m_presetRgb = {QPoint(0, 0), QPoint(255, 255), QPoint(130, 101)};
      ui->widget->setLstPnt_RGB(m_presetRgb);
      break;
    case 4:
      m_presetRgb = {QPoint(0, 0), QPoint(255, 255), QPoint(103, 125)};
      ui->widget->setLstPnt_RGB(m_presetRgb);
      break;
    default: break;
  }
  // The points were replaced underneath the displayed channel, so it is selected again for the
  // widget to work on the new ones.
  ui->widget->updateCurLinePnt(ui->colorSetCmb->currentIndex());
}

// An empty or non-numeric text converts to 0, so clearing the field passes 0 to the curve widget.
void setPicClrTool::on_inputEdt_textChanged(const QString& arg1) { ui->widget->setXCoorVal(arg1.toInt()); }

void setPicClrTool::on_outputEdt_textChanged(const QString& arg1) { ui->widget->setYCoorVal(arg1.toInt()); }

void setPicClrTool::on_pushButton_clicked() { ui->widget->initSelectColLine(ui->colorSetCmb->currentIndex()); }

void setPicClrTool::on_buttonBox_accepted() { accept(); }

void setPicClrTool::on_buttonBox_rejected() {
  // Reinitialising before closing keeps the cancelled edits out of the tables the caller can still
  // read from this object; the combo boxes keep their rows.
  ui->widget->initAllLstPnt();
  reject();
}
