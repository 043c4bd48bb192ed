#include "form1.h"

#include "application.h"
#include "notify_event.h"
#include "number/read_numbers.h"
#include "ui_form1.h"

#include <QFile>

#include <functional>

TForm1::TForm1()
    : TForm(Ui::TForm1()),
      Edit1(FindControl<QLineEdit>("Edit1")),
      Edit2(FindControl<QLineEdit>("Edit2")),
      Edit3(FindControl<QLineEdit>("Edit3")),
      Label1(FindControl<QLabel>("Label1")),
      Label2(FindControl<QLabel>("Label2")),
      Label3(FindControl<QLabel>("Label3")),
      Label7(FindControl<QLabel>("Label7")),
      Label8(FindControl<QLabel>("Label8")),
      Button1(FindControl<QPushButton>("Button1")),
      Button2(FindControl<QPushButton>("Button2")),
      Label4(FindControl<QLabel>("Label4")),
      Edit4(FindControl<QLineEdit>("Edit4"))
{
    SetOnClick(Button1, std::bind_front(&TForm1::Button1Click, this));
    SetOnClick(Button2, std::bind_front(&TForm1::Button2Click, this));
}

void TForm1::Button2Click(QObject* /*sender*/)
{
    Application()->Terminate();
}

void TForm1::Button1Click(QObject* /*sender*/)
{
    ReadNumbers(
        QFile::encodeName(Edit1->text()).toStdString(), Edit4->text().toStdString(),
        [this](const std::string& text) { Edit2->setText(QString::fromStdString(text)); },
        [this](const std::string& text) { Edit3->setText(QString::fromStdString(text)); });
}
