// MyFileDialog: accepting hands the decision to the dialog that embeds the file dialog.
#include "dialogs/myfiledialog.h"

MyFileDialog::MyFileDialog(QWidget* parent) : QFileDialog(parent, QString(), QString(), QString()) {}

void MyFileDialog::accept() { emit accepted(); }
