#include "window/desktop/box_title_bar.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <utility>

namespace {

// Half the room Qt's message box leaves beside its title in this face: the title shows whole (test_wayland.py).
constexpr int SideRoom = 25;
constexpr int Padding = 4;

} // namespace

TBoxTitleBar::TBoxTitleBar(QDialog& dialog) : QWidget(&dialog), dialog_(dialog)
{
    setFont(QApplication::font("QMdiSubWindowTitleBar"));
    setMouseTracking(true);
    const int height = fontMetrics().height() + 2 * Padding;
    dialog.setContentsMargins(dialog.contentsMargins() + QMargins(0, height, 0, 0));
    setGeometry(0, 0, dialog.width(), height);
    dialog.installEventFilter(this);
}

bool TBoxTitleBar::eventFilter(QObject* /*watched*/, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
        resize(dialog_.width(), height());
        break;
    case QEvent::WindowTitleChange:
        update();
        break;
    case QEvent::Paint:
        // With no frame around it, the dialog draws its own edge; the dialog paints nothing else.
        if (dialog_.windowFlags() & Qt::FramelessWindowHint) {
            QPainter painter(&dialog_);
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawRect(dialog_.rect().adjusted(0, 0, -1, -1));
        }
        break;
    default:
        break;
    }
    return false;
}

QRect TBoxTitleBar::CloseButton() const
{
    const int side = height() - 2 * Padding;
    return {width() - Padding - side, Padding, side, side};
}

void TBoxTitleBar::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window).darker(108));
    painter.setPen(palette().color(QPalette::Dark));
    if (dialog_.windowFlags() & Qt::FramelessWindowHint)
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    else
        painter.drawLine(rect().bottomLeft(), rect().bottomRight());

    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(SideRoom, 0, -SideRoom, 0), Qt::AlignCenter, dialog_.windowTitle());

    const QRect close = CloseButton();
    if (closeHovered_)
        painter.fillRect(close, palette().color(QPalette::Mid));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    const QRectF cross =
        QRectF(close).adjusted(close.width() / 4.0, close.height() / 4.0, -close.width() / 4.0, -close.height() / 4.0);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.bottomLeft(), cross.topRight());
}

void TBoxTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    closePressed_ = CloseButton().contains(event->position().toPoint());
    if (!closePressed_)
        window()->windowHandle()->startSystemMove();
}

void TBoxTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    // As on a desktop's close button, letting go elsewhere takes the press back.
    if (event->button() == Qt::LeftButton && std::exchange(closePressed_, false)
        && CloseButton().contains(event->position().toPoint()))
        dialog_.close();
}

void TBoxTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    SetCloseHovered(CloseButton().contains(event->position().toPoint()));
}

void TBoxTitleBar::leaveEvent(QEvent* /*event*/)
{
    SetCloseHovered(false);
}

void TBoxTitleBar::SetCloseHovered(bool hovered)
{
    if (std::exchange(closeHovered_, hovered) != hovered)
        update(CloseButton());
}
