#include "window/button.h"

#include <QKeyEvent>

void TButton::keyPressEvent(QKeyEvent* event)
{
    // Qt presses a focused button on Enter only when it may become a default button, which would
    // also let Enter in a field press it. The keypad's Enter counts as Enter.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
