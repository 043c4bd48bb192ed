#pragma once

#include <QPushButton>

// The platform's push button. With the keyboard focus it is pressed by Enter as well as by Space,
// although it never becomes the window's default button: Enter in a field presses nothing.
class TButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
