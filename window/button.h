#pragma once

#include <QPushButton>

// The platform's push button. With the keyboard focus it is pressed by Enter as well as by Space,
// although it never becomes the window's default button: Enter in a field presses nothing. It
// stands on the theme's button face, unless that face would hide its caption's colour: a caption
// of a colour of its own, such as black on a dark theme, stands on the style's light face instead.
class TButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The theme's palette the button was last painted on, and the one it was painted with. The
    // style keeps what it draws by the palette's key, so the palette painted with stays the same
    // one while the theme's does; on a face the caption reads on it is the theme's own.
    QPalette themes_, painted_;
};
