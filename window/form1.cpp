#include "window/form1.h"

#include "number/read_numbers.h"
#include "window/application.h"

#include <functional>

TForm1::TForm1()
{
    Load<Ui::TForm1>(*this);
    Edit1->SetMaxLength(static_cast<int>(FileNameCharacters));
    SetOnClick(Button1, std::bind_front(&TForm1::Button1Click, this));
    SetOnClick(Button2, std::bind_front(&TForm1::Button2Click, this));
}

void TForm1::Button2Click(QObject* /*sender*/)
{
    Application()->Terminate();
}

void TForm1::Button1Click(QObject* /*sender*/)
{
    // The one read can wait long on a slow or stalled medium. The cursor is back before
    // a failure reaches the error box.
    const TBusyCursor busy;
    ReadNumbers(
        Edit1->FileName().toStdString(), Edit4->text().toStdString(),
        [this](const std::string& text) { Edit2->SetText(QString::fromStdString(text)); },
        [this](const std::string& text) { Edit3->SetText(QString::fromStdString(text)); });
    // A screen reader reads out only the control that has the focus, which is still the button.
    notice_.Speak(
        QStringLiteral("%1 %2, %3 %4").arg(Label2->text(), Edit2->text(), Label3->text(), Edit3->text()).trimmed());
}
