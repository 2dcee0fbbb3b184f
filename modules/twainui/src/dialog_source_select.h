// The backend selection dialog: lists SANE backends, loads the chosen one and binds its entry points.
#ifndef DIALOG_SOURCE_SELECT_H
#define DIALOG_SOURCE_SELECT_H

#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "ZtBase.h"
#include "sane_ex.h"

class Ui_Dialog_Source_Select;

class Dialog_Source_Select : public QDialog {
  Q_OBJECT

 public:
  // (backend name, library path) per candidate, in list order.
  Dialog_Source_Select(const std::vector<std::pair<std::string, std::string>>& sources, QWidget* parent);
  ~Dialog_Source_Select() override;

  std::string GetManuName() const { return m_manuName; }
  // The loaded library; from then on the caller owns it (the dialog never frees it).
  ZtDll__* GetDll() const { return m_dll; }
  void GetSaneAPI(SANEAPI* api) const;

  // Binds the thirteen "sane_<name>_<function>" entry points into `api`: 0, or the result of the first
  // lookup that failed (later ones are not tried); 3 for null arguments or a name too long to format.
  static ZtResult FindFunctions(ZtDll__* dll, const char* name, SANEAPI* api);

 private slots:
  void on_pushButton_OK_clicked();
  void on_pushButton_Cancel_clicked();

 private:
  Ui_Dialog_Source_Select* ui;
  std::vector<std::pair<std::string, std::string>> m_sources;
  std::string m_manuName;
  ZtDll__* m_dll = nullptr;
  SANEAPI m_saneApi{};
};

#endif
