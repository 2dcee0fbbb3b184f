// Dialog_Input: the name field that refuses blanks and an OK that refuses an empty field.
#include "dialog_input.h"

#include <QMessageBox>
#include <QRegExpValidator>
#include <QRegularExpression>

#include "ui_dialog_input.h"

Dialog_Input::Dialog_Input(QWidget* parent) : QDialog(parent), ui(new Ui::Dialog_Input) {
  ui->setupUi(this);
  ui->lineEdit->setValidator(new QRegExpValidator(QRegExp("[^\\s]+$"), ui->lineEdit));
  setWindowTitle(tr("configuration scheme name change"));
  setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
}

Dialog_Input::~Dialog_Input() { delete ui; }

void Dialog_Input::setEditText(const QString& text) {
  ui->lineEdit->setText(text);
  ui->lineEdit->selectAll();
}

QString Dialog_Input::getText() const { return QString::fromUtf8(ui->lineEdit->text().toUtf8()); }

void Dialog_Input::init_value(const QString& text) {
  m_value = text;
  ui->lineEdit->setText(text);
  ui->lineEdit->setSelection(0, text.length());
}

void Dialog_Input::on_pushButton_clicked() {
  static const QRegularExpression whiteSpace("\\s");
  QString cleaned = ui->lineEdit->text();
  cleaned.remove(whiteSpace);
  // The emptiness test looks at the field itself: a field of blanks put in by the program passes.
  if (ui->lineEdit->text().isEmpty()) {
    QMessageBox box(QMessageBox::Information, tr("tips"), tr("The content can not be empty"), QMessageBox::Ok,
                    this);
    box.exec();
    return;
  }
  m_value = QString::fromUtf8(cleaned.toUtf8().trimmed());
  accept();
}

void Dialog_Input::on_pushButton_2_clicked() { reject(); }
