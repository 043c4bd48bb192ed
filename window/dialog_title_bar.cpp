#include "window/dialog_title_bar.h"

#include "window/window_manager.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <utility>

namespace {

// Qt's message boxes are made as wide as their title in this face, and 50 pixels more; a title
// centred between two such sides keeps whole beside the close button.
constexpr int sideRoom = 25;
constexpr int padding = 4;

bool FrameWouldCrowd(const QDialog& dialog)
{
    if (QGuiApplication::platformName().startsWith(u"wayland")) {
        // Qt draws the frame itself where the compositor does not; its one decoration in Qt 6.4
        // draws minimise, maximise and close on every window, and cuts the title short of them.
        const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
        return owner && owner->windowHandle() && !owner->windowHandle()->frameMargins().isNull();
    }
    // Openbox gives every dialog a minimise button, and draws maximise, whatever Motif hints it has.
    return WindowManagerName() == "Openbox";
}

} // namespace

void FrameAsDialog(QDialog& dialog)
{
    if (!FrameWouldCrowd(dialog))
        return;
    dialog.setWindowFlag(Qt::FramelessWindowHint);
    new DialogTitleBar(dialog);
}

DialogTitleBar::DialogTitleBar(QDialog& dialog) : QWidget(&dialog), dialog_(dialog)
{
    setFont(QApplication::font("QMdiSubWindowTitleBar"));
    setMouseTracking(true);
    const int height = fontMetrics().height() + 2 * padding;
    dialog.setContentsMargins(dialog.contentsMargins() + QMargins(0, height, 0, 0));
    setGeometry(0, 0, dialog.width(), height);
    dialog.installEventFilter(this);
}

bool DialogTitleBar::eventFilter(QObject* /*watched*/, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        resize(dialog_.width(), height());
        break;
    case QEvent::WindowTitleChange:
        update();
        break;
    case QEvent::Paint: {
        // With no frame around it, the dialog draws its own edge; the dialog paints nothing else.
        QPainter painter(&dialog_);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(dialog_.rect().adjusted(0, 0, -1, -1));
        break;
    }
    default:
        break;
    }
    return false;
}

QRect DialogTitleBar::CloseButton() const
{
    const int side = height() - 2 * padding;
    return {width() - padding - side, padding, side, side};
}

void DialogTitleBar::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(108));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(sideRoom, 0, -sideRoom, 0), Qt::AlignCenter, dialog_.windowTitle());

    const QRect close = CloseButton();
    if (closeHovered_)
        painter.fillRect(close, palette().color(QPalette::Mid));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    const QRectF cross = QRectF(close).adjusted(close.width() / 4.0, close.height() / 4.0, -close.width() / 4.0,
                                                -close.height() / 4.0);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.bottomLeft(), cross.topRight());
}

void DialogTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    closePressed_ = CloseButton().contains(event->position().toPoint());
    if (!closePressed_)
        window()->windowHandle()->startSystemMove();
}

void DialogTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    // As on a desktop's close button, letting go elsewhere takes the press back.
    if (event->button() == Qt::LeftButton && std::exchange(closePressed_, false)
        && CloseButton().contains(event->position().toPoint()))
        dialog_.close();
}

void DialogTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    SetCloseHovered(CloseButton().contains(event->position().toPoint()));
}

void DialogTitleBar::leaveEvent(QEvent* /*event*/)
{
    SetCloseHovered(false);
}

void DialogTitleBar::SetCloseHovered(bool hovered)
{
    if (std::exchange(closeHovered_, hovered) != hovered)
        update(CloseButton());
}
