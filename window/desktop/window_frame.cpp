#include "window/desktop/window_frame.h"

#include "window/desktop/desktop.h"
#include "window/desktop/desktop_platform.h"
#include "window/desktop/x11_frame.h"

#include <QDialog>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// The room the window's controls take, from its corner to theirs.
QSize ControlsExtent(const QWidget& window)
{
    const QRect controls = window.childrenRect();
    return {controls.right() + 1, controls.bottom() + 1};
}

} // namespace

QRect ClientGeometry(const QRect& outer, const QMargins& frame, QSize controls)
{
    return {outer.topLeft() + QPoint(frame.left(), frame.top()), outer.size().shrunkBy(frame).expandedTo(controls)};
}

std::optional<QMargins> FrameInWindowPixels(const std::vector<std::uint32_t>& extents, qreal devicePixelRatio)
{
    if (extents.size() != 4)
        return std::nullopt;
    const QMarginsF onScreen(extents[0], extents[2], extents[1], extents[3]);
    return (onScreen / devicePixelRatio).toMargins();
}

TFrameFollow::TFrameFollow(const QRect& outer, QSize controls, const QRect& client, std::optional<QMargins> answer)
    : outer_(outer),
      controls_(controls),
      given_{client},
      followed_(answer)
{
}

std::optional<QRect> TFrameFollow::Published(const QMargins& frame, const QRect& client)
{
    if (done_)
        return std::nullopt;
    // The first frame after an unanswered request is taken wherever the window manager put the
    // window in framing it; after that, a window elsewhere than it was put was moved by the user.
    const bool moved = followed_ && std::find(given_.begin(), given_.end(), client) == given_.end();
    if (moved || frame == followed_) {
        done_ = true;
        return std::nullopt;
    }
    followed_ = frame;
    given_.push_back(ClientGeometry(outer_, frame, controls_));
    return given_.back();
}

void AskForFrame(QWidget& window, const QRect& outer)
{
    window.move(outer.topLeft());
    window.resize(ClientGeometry(outer, ClassicFrame, ControlsExtent(window)).size());
    if (DesktopPlatform() == TDesktopPlatform::X11)
        SendFrameRequest(window);
}

void ShowInFrame(QWidget& window, const QRect& outer)
{
    window.winId();
    const QSize controls = ControlsExtent(window);
    const std::optional<QMargins> answer =
        DesktopPlatform() == TDesktopPlatform::X11 ? FrameAnswer(window) : std::nullopt;
    if (answer) {
        window.resize(ClientGeometry(outer, *answer, controls).size());
        // Resized once made, the window is placed by its own corner rather than its frame's.
        window.move(outer.topLeft() + QPoint(answer->left(), answer->top()));
    }
    if (DesktopPlatform() == TDesktopPlatform::X11)
        FollowPublishedFrame(window, TFrameFollow(outer, controls, window.geometry(), answer));
    window.show();
    // Qt draws the frame itself on Wayland, unless the compositor does (xdg-decoration), and knows
    // it once the window is shown, before the window's first picture is drawn.
    if (DesktopPlatform() == TDesktopPlatform::Wayland && !window.windowHandle()->frameMargins().isNull())
        window.resize(ClientGeometry(outer, window.windowHandle()->frameMargins(), controls).size());
}

QMargins DialogFrame(QDialog& dialog)
{
    std::optional<QMargins> frame;
    if (DesktopPlatform() == TDesktopPlatform::X11) {
        const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
        frame = AskedFrame(*dialog.windowHandle());
        if (!frame && owner && owner->windowHandle())
            frame = PublishedFrame(*owner->windowHandle());
    }
    return frame.value_or(QMargins(0, dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog), 0, 0));
}
