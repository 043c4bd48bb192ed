#pragma once

#include "window/accessibility/spoken_notice.h"
#include "window/form.h"
#include "window/ui_form1.h"

// The program's window: the file name and position typed in, the record count and the number read
// shown, and the buttons that read and that end the program. Its controls are the members uic
// makes of form1.ui.
class TForm1 : public TForm, private Ui::TForm1 {
    Q_OBJECT

public:
    TForm1();

    using Ui::TForm1::Edit1;
    using Ui::TForm1::Edit2;
    using Ui::TForm1::Edit3;
    using Ui::TForm1::Label1;
    using Ui::TForm1::Label2;
    using Ui::TForm1::Label3;
    using Ui::TForm1::Label7;
    using Ui::TForm1::Label8;
    using Ui::TForm1::Button1;
    using Ui::TForm1::Button2;
    using Ui::TForm1::Label4;
    using Ui::TForm1::Edit4;

    void Button2Click(QObject* sender);
    void Button1Click(QObject* sender);

private:
    // What a request read, said to a screen reader wherever the focus is in the window.
    TSpokenNotice notice_{this};
};
