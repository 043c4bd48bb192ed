#pragma once

#include "form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The program's window: the file name and position typed in, the record count and the number read
// shown, and the buttons that read and that end the program.
class TForm1 : public TForm {
    Q_OBJECT

public:
    TForm1();

    QLineEdit* const Edit1;
    QLineEdit* const Edit2;
    QLineEdit* const Edit3;
    QLabel* const Label1;
    QLabel* const Label2;
    QLabel* const Label3;
    QLabel* const Label7;
    QLabel* const Label8;
    QPushButton* const Button1;
    QPushButton* const Button2;
    QLabel* const Label4;
    QLineEdit* const Edit4;

    void Button2Click(QObject* sender);
    void Button1Click(QObject* sender);
};
