// The TWAIN source selection dialog: lists TW_IDENTITY records and hands back the chosen one.
#ifndef DIALOG_TWAIN_SOURCE_SELECT_H
#define DIALOG_TWAIN_SOURCE_SELECT_H

#include <string>
#include <vector>

#include <QDialog>

#include "twain_identity.h"

class QListWidgetItem;
class Ui_Dialog_Twain_Source_Select;

class Dialog_Twain_Source_Select : public QDialog {
  Q_OBJECT

 public:
  // `current`: product name of the source to preselect (exact bytes).
  Dialog_Twain_Source_Select(const std::vector<TW_IDENTITY>& sources, const std::string& current,
                             QWidget* parent);
  ~Dialog_Twain_Source_Select() override;

  // The chosen record, all zero until a choice is confirmed.
  void GetIdentify(TW_IDENTITY* out) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private slots:
  void on_pushButton_OK_clicked();
  void on_pushButton_Cancel_clicked();
  void on_listWidget_itemDoubleClicked(QListWidgetItem* item);

 private:
  Ui_Dialog_Twain_Source_Select* ui;
  std::vector<TW_IDENTITY> m_sources;
  TW_IDENTITY m_chosen{};
};

#endif
