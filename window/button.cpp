#include "window/button.h"

#include "window/contrast.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// WCAG's bar for text of any size.
constexpr double ReadableContrast = 4.5;

// The theme's face where the caption reads on it, else the style's own light one, else white or
// black, whichever the caption reads on.
QColor ReadableFace(QColor caption, QColor themes, QColor styles)
{
    for (const QColor face : {themes, styles})
        if (ContrastRatio(caption, face) >= ReadableContrast)
            return face;
    return ContrastRatio(caption, Qt::white) >= ContrastRatio(caption, Qt::black) ? QColor(Qt::white)
                                                                                  : QColor(Qt::black);
}

// The theme's palette with the face its caption reads on, the window active or not. A disabled
// button's caption is faint on purpose, on the theme's face.
QPalette ReadablePalette(const QPalette& themes, const QPalette& styles)
{
    QPalette readable = themes;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor face = ReadableFace(themes.color(group, QPalette::ButtonText),
                                         themes.color(group, QPalette::Button), styles.color(group, QPalette::Button));
        if (face != themes.color(group, QPalette::Button))
            readable.setColor(group, QPalette::Button, face);
    }
    return readable;
}

} // namespace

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

void TButton::paintEvent(QPaintEvent* /*event*/)
{
    // As QPushButton paints, with the face the caption reads on.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (option.palette != themes_) {
        themes_ = option.palette;
        painted_ = ReadablePalette(themes_, style()->standardPalette());
    }
    const QPalette::ColorGroup group = option.palette.currentColorGroup();
    option.palette = painted_;
    option.palette.setCurrentColorGroup(group);
    painter.drawControl(QStyle::CE_PushButton, option);
}
