// Dialog_ImageEditor: annotates one page with the GraphicsScene tools and renders the result.
#ifndef DIALOG_IMAGEEDITOR_H
#define DIALOG_IMAGEEDITOR_H

#include <QDialog>
#include <QImage>
#include <QSize>

#include "edit/graphicsscene.h"

namespace Ui {
class Dialog_ImageEditor;
}

class Dialog_ImageEditor : public QDialog {
  Q_OBJECT

 public:
  explicit Dialog_ImageEditor(QWidget* parent = nullptr);
  ~Dialog_ImageEditor() override;

  // The page to annotate; call once, before exec().
  void setImage(const QImage& image);
  // The page with its annotations: the page's size and dots per metre, RGB888. The image is filled
  // white first and the scene is rendered from the page rectangle only, so pixels stay 1:1 and
  // anything drawn beyond the page is clipped.
  QImage exportImage();

  GraphicsScene* scene() const { return m_scene; }
  int zoomIndex() const { return m_zoomIndex; }
  bool isFitMode() const { return m_fitMode; }
  // The zoom step table (14 steps, index 7 is 1.0) and the index fitting gives a scale.
  static float zoomStep(int index);
  static int fitIndex(float scale);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Connected to the scene's itemChanged() by the constructor.
  void on_itemChanged();

 private slots:
  void on_btn_rect_clicked(bool checked);
  void on_btn_ellipse_clicked(bool checked);
  void on_btn_line_clicked(bool checked);
  void on_btn_text_clicked(bool checked);
  void on_btn_arrow_clicked(bool checked);
  void on_btn_pen_clicked(bool checked);
  void on_btn_color_clicked();
  void on_comboBox_lineWidth_currentIndexChanged(int index);
  void on_comboBox_textSize_currentIndexChanged(int index);
  void on_btn_undo_clicked();
  void on_btn_ok_clicked();
  void on_btn_cancel_clicked();
  void on_btn_zoomIn_clicked();
  void on_btn_zoomOut_clicked();
  void on_btn_zoom_clicked();
  void on_btn_fit_clicked();
  void on_btn_redo_clicked();
  void on_btn_clear_clicked();
  void on_btn_mask_clicked(bool checked);

 private:
  void chooseTool(QObject* button, bool checked, int tool);
  void updateHistoryButtons();
  void applyZoomIndex();

  Ui::Dialog_ImageEditor* ui;
  GraphicsScene* m_scene;
  QSize m_imageSize{-1, -1};
  int m_dotsPerMeterX = 0;
  int m_dotsPerMeterY = 0;
  int m_zoomIndex = 7;
  bool m_fitMode = true;
};

#endif
