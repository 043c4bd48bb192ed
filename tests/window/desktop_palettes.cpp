#include "desktop_palettes.h"

namespace {

QPalette PaletteOf(QColor window, QColor button, QColor base, QColor text, QColor highlight)
{
    QPalette palette(button, window);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, base);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, text.darker(150));
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(Qt::gray));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(Qt::gray));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(Qt::gray));
    return palette;
}

} // namespace

QPalette DarkPalette()
{
    return PaletteOf(QColor(0x35, 0x35, 0x35), QColor(0x3c, 0x3c, 0x3c), QColor(0x2d, 0x2d, 0x2d),
                     QColor(0xee, 0xee, 0xec), QColor(0x15, 0x53, 0x9e));
}

QPalette DarkPaletteWithBackdrop()
{
    QPalette palette = DarkPalette();
    palette.setColor(QPalette::Inactive, QPalette::Button, QColor(0x53, 0x53, 0x53));
    return palette;
}

QPalette MidGreyButtonsPalette()
{
    QPalette palette = PaletteOf(QColor(0xf6, 0xf5, 0xf4), QColor(0x5c, 0x5c, 0x5c), QColor(Qt::white),
                                 QColor(Qt::black), QColor(0x35, 0x84, 0xe4));
    palette.setColor(QPalette::ButtonText, QColor(Qt::white));
    return palette;
}

QPalette InvertedHighContrastPalette()
{
    QPalette palette =
        PaletteOf(QColor(Qt::black), QColor(Qt::black), QColor(Qt::black), QColor(Qt::white), QColor(Qt::cyan));
    palette.setColor(QPalette::HighlightedText, QColor(Qt::black));
    return palette;
}
