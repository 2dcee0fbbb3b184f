// Dialog_ImageEditor: tool buttons, colour, widths, text sizes, zoom steps and the export of the page.
#include "edit/dialog_imageeditor.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

#include "ui_dialog_imageeditor.h"

namespace {

// Connects the editor's buttons and boxes to a GraphicsScene that holds the page and its
// annotations, and renders that scene back into an image. setImage() comes first, since the export
// and the fitted zoom both need the page size it stores. The tool buttons share chooseTool(),
// which leaves at most one of them checked. Zooming keeps an index into this table plus a fit
// flag, and while the flag is set each resize fits the page again.
const float m_scaled[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.8f, 1.0f, 1.2f, 1.5f, 2.0f, 2.5f, 4.0f, 6.0f};
// Has to match the length of m_scaled. The literals 7 (scale 1.0) and 13 (last step) further down
// depend on the same table.
constexpr int kSteps = 14;
const int m_textSize[] = {20, 26, 36, 48, 72, 96, 128, 160, 200};
const int m_lineWidth[] = {1, 3, 5, 8};

}  // namespace

float Dialog_ImageEditor::zoomStep(int index) { return index >= 0 && index < kSteps ? m_scaled[index] : 0.0f; }

// Gives the first step strictly larger than the scale: 0.45 gives 4 (0.5), and 1.0 gives 8 (1.2).
// From 6.0 up no step is larger and the result is 14, one past the table.
int Dialog_ImageEditor::fitIndex(float scale) {
  for (int i = 0; i < kSteps; ++i)
    if (m_scaled[i] > scale) return i;
  return kSteps;
}

Dialog_ImageEditor::Dialog_ImageEditor(QWidget* parent)
    : QDialog(parent), ui(new Ui::Dialog_ImageEditor), m_scene(new GraphicsScene) {
  ui->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // Rows and table entries pair by position, and the loop stops at the shorter of the two. The
  // change slots read this data, so it is filled in before a row is selected; row 2 then means
  // size 36.
  for (int i = 0; i < ui->comboBox_textSize->count() && i < 9; ++i)
    ui->comboBox_textSize->setItemData(i, m_textSize[i]);
  for (int i = 0; i < ui->comboBox_lineWidth->count() && i < 4; ++i)
    ui->comboBox_lineWidth->setItemData(i, m_lineWidth[i]);
  m_scene->setColor(QColor("red"));
  ui->comboBox_textSize->setCurrentIndex(2);
  ui->graphicsView->setScene(m_scene);
  ui->btn_color->setStyleSheet("QPushButton{background-color:red;border:1px solid red;}");
  ui->graphicsView->setBackgroundBrush(QBrush(QColor(240, 240, 240)));
  connect(m_scene, &GraphicsScene::itemChanged, this, &Dialog_ImageEditor::on_itemChanged);
  updateHistoryButtons();
}

Dialog_ImageEditor::~Dialog_ImageEditor() {
  // The view does not own a scene given to setScene(), and this one has no parent, so it is
  // deleted here.
  delete m_scene;
  delete ui;
}

void Dialog_ImageEditor::setImage(const QImage& image) {
  // Stored before the fit below, which returns early while the size is still -1 by -1.
  m_imageSize = image.size();
  m_dotsPerMeterX = image.dotsPerMeterX();
  m_dotsPerMeterY = image.dotsPerMeterY();
  m_scene->addPixmap(QPixmap::fromImage(image));
  on_btn_fit_clicked();
}

QImage Dialog_ImageEditor::exportImage() {
  QImage result(m_imageSize, QImage::Format_RGB888);
  // Without a page the size is invalid and the image is null, so it is returned before a painter
  // is started on it.
  if (result.isNull()) return result;
  result.setDotsPerMeterX(m_dotsPerMeterX);
  result.setDotsPerMeterY(m_dotsPerMeterY);
  result.fill(Qt::white);
  QPainter painter(&result);
  m_scene->render(&painter, QRectF(QPointF(0, 0), QSizeF(m_imageSize)), QRectF(QPointF(0, 0), QSizeF(m_imageSize)),
                  Qt::KeepAspectRatio);
  painter.end();
  return result;
}

void Dialog_ImageEditor::updateHistoryButtons() {
  ui->btn_undo->setEnabled(m_scene->isCanUndo());
  ui->btn_redo->setEnabled(m_scene->isCanRedo());
}

void Dialog_ImageEditor::on_itemChanged() { updateHistoryButtons(); }

void Dialog_ImageEditor::chooseTool(QObject* button, bool checked, int tool) {
  if (!checked) {
    m_scene->setItemFlag(GraphicsScene::kNone);
    return;
  }
  m_scene->setItemFlag(tool);
  // setChecked() emits toggled() but not clicked(), so the slots of the other buttons do not run
  // and cannot reset the tool just chosen.
  for (QPushButton* other : {ui->btn_rect, ui->btn_ellipse, ui->btn_line, ui->btn_arrow, ui->btn_pen, ui->btn_text,
                             ui->btn_mask})
    if (other != button) other->setChecked(false);
}

void Dialog_ImageEditor::on_btn_rect_clicked(bool checked) { chooseTool(ui->btn_rect, checked, GraphicsScene::kRect); }
void Dialog_ImageEditor::on_btn_ellipse_clicked(bool checked) {
  chooseTool(ui->btn_ellipse, checked, GraphicsScene::kEllipse);
}
void Dialog_ImageEditor::on_btn_line_clicked(bool checked) { chooseTool(ui->btn_line, checked, GraphicsScene::kLine); }
void Dialog_ImageEditor::on_btn_text_clicked(bool checked) { chooseTool(ui->btn_text, checked, GraphicsScene::kText); }
void Dialog_ImageEditor::on_btn_arrow_clicked(bool checked) {
  chooseTool(ui->btn_arrow, checked, GraphicsScene::kArrow);
}
void Dialog_ImageEditor::on_btn_pen_clicked(bool checked) { chooseTool(ui->btn_pen, checked, GraphicsScene::kPen); }
void Dialog_ImageEditor::on_btn_mask_clicked(bool checked) { chooseTool(ui->btn_mask, checked, GraphicsScene::kMask); }

void Dialog_ImageEditor::on_btn_color_clicked() {
  QColorDialog dialog(this);
  if (dialog.exec() != QDialog::Accepted) return;
  const QString name = dialog.selectedColor().name();
  ui->btn_color->setStyleSheet(QString("QPushButton{background-color:%1;border:1px solid %2}").arg(name, name));
  m_scene->setColor(dialog.selectedColor());
}

void Dialog_ImageEditor::on_comboBox_lineWidth_currentIndexChanged(int index) {
  // A row without data, such as -1 for no selection, gives 0.
  m_scene->setLineWidth(ui->comboBox_lineWidth->itemData(index).toInt());
}

void Dialog_ImageEditor::on_comboBox_textSize_currentIndexChanged(int index) {
  m_scene->setTextSize(ui->comboBox_textSize->itemData(index).toInt());
}

void Dialog_ImageEditor::on_btn_undo_clicked() {
  m_scene->undo();
  updateHistoryButtons();
}

void Dialog_ImageEditor::on_btn_redo_clicked() {
  m_scene->redo();
  updateHistoryButtons();
}

void Dialog_ImageEditor::on_btn_clear_clicked() {
  m_scene->clear();
  updateHistoryButtons();
}

void Dialog_ImageEditor::on_btn_ok_clicked() {
  // The tool is put down before the dialog closes, so a caller exporting afterwards renders a
  // scene with no tool active.
  m_scene->setItemFlag(GraphicsScene::kNone);
  accept();
}

void Dialog_ImageEditor::on_btn_cancel_clicked() {
  m_scene->setItemFlag(GraphicsScene::kNone);
  reject();
}

// The index has to be within 0 to 13 here. Leaving fit mode keeps the chosen step when the window
// is resized.
void Dialog_ImageEditor::applyZoomIndex() {
  m_fitMode = false;
  const qreal s = m_scaled[m_zoomIndex];
  ui->graphicsView->setTransform(QTransform::fromScale(s, s));
  ui->btn_zoomOut->setEnabled(m_zoomIndex > 0);
  ui->btn_zoomIn->setEnabled(m_zoomIndex + 1 < kSteps);
}

void Dialog_ImageEditor::on_btn_zoomIn_clicked() {
  if (m_zoomIndex + 1 >= kSteps) return;
  ++m_zoomIndex;
  applyZoomIndex();
}

// After a fit at 0.45 the index is 4, so this goes to 0.4, the next step below. After a fit past
// the table, index 14 drops to 13, the largest step.
void Dialog_ImageEditor::on_btn_zoomOut_clicked() {
  if (m_zoomIndex <= 0) return;
  --m_zoomIndex;
  applyZoomIndex();
}

void Dialog_ImageEditor::on_btn_zoom_clicked() {
  m_fitMode = false;
  ui->graphicsView->setTransform(QTransform());
  // Index 7 is scale 1.0, matching the identity transform. It lies inside the table, so both
  // directions stay possible.
  m_zoomIndex = 7;
  ui->btn_zoomOut->setEnabled(true);
  ui->btn_zoomIn->setEnabled(true);
}

void Dialog_ImageEditor::on_btn_fit_clicked() {
  // Set before the size check, so the mode is remembered even when there is no page yet.
  m_fitMode = true;
  if (m_imageSize.width() <= 0 || m_imageSize.height() <= 0) return;
  // The smaller ratio keeps the whole page visible, less 5 pixels each way. A view of 805 by 605
  // and a page of 1600 by 2400 give 0.5 and 0.25, so the scale is 0.25 and the index 2.
  const float s = qMin(static_cast<float>(ui->graphicsView->width() - 5) / m_imageSize.width(),
                       static_cast<float>(ui->graphicsView->height() - 5) / m_imageSize.height());
  ui->graphicsView->setTransform(QTransform::fromScale(s, s));
  m_zoomIndex = fitIndex(s);
  if (m_zoomIndex >= kSteps) {
    ui->btn_zoomOut->setEnabled(true);
    ui->btn_zoomIn->setEnabled(false);
  } else {
    ui->btn_zoomOut->setEnabled(m_zoomIndex > 0);
    ui->btn_zoomIn->setEnabled(m_zoomIndex < 13);
  }
}

void Dialog_ImageEditor::resizeEvent(QResizeEvent* event) {
  if (m_fitMode) on_btn_fit_clicked();
  QDialog::resizeEvent(event);
}
