#include "window/desktop/desktop.h"

#include "window/desktop/box_title_bar.h"
#include "window/desktop/desktop_platform.h"
#include "window/desktop/wayland_modal_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QWindow>

namespace {

// Besides the title, a caption holds the window's icon and its buttons: close, and minimise and
// maximise where the window manager offers them whatever the dialog asks.
constexpr int CaptionSquares = 1 + 3;

} // namespace

void PrepareDialog(QDialog& dialog)
{
    if (DesktopPlatform() != TDesktopPlatform::Wayland)
        return;
    // A compositor that decorates windows itself (xdg-decoration) frames the dialog as its owner.
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (owner && owner->windowHandle() && !owner->windowHandle()->frameMargins().isNull()) {
        dialog.setWindowFlag(Qt::FramelessWindowHint);
        new TBoxTitleBar(dialog);
    }
    ShowAsModalDialog(dialog);
}

int CaptionWidth(const QDialog& dialog, const QMargins& frame)
{
    // The face Qt sizes its message boxes' titles in, as the desktop's caption face is unknown.
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    return frame.left() + title.horizontalAdvance(dialog.windowTitle()) + CaptionSquares * frame.top() + frame.right();
}
