#pragma once

#include <QMargins>

#include <optional>

class QWidget;
class QWindow;
class TFrameFollow;

// The X11 side of the frame: the window manager's, which it tells through _NET_FRAME_EXTENTS on the
// window, asked for with _NET_REQUEST_FRAME_EXTENTS before the window is mapped. Not through
// QWindow::frameMargins(), which reads the same property: it neither asks before mapping nor waits
// for the answer, it tells no unset property from a frame of nothing, and a change reaches the
// watch here before Qt renews its copy.

// Sends the window manager the frame request for window, made and not yet mapped; the request stays
// with the window until it is answered. Nothing is sent where no window manager takes it.
void SendFrameRequest(QWidget& window);

// The answer to the request sent for window, waited for until the request's time is up; none where
// none was sent or none came in time.
std::optional<QMargins> FrameAnswer(QWidget& window);

// The frame the window manager will draw around window, in the window's own pixels, asked for
// before the window is mapped; none where no window manager answers within a wait no one sees.
std::optional<QMargins> AskedFrame(QWindow& window);

// The frame the window manager published for the mapped window; none where it has published none.
std::optional<QMargins> PublishedFrame(const QWindow& window);

// Gives window, shown, the client area follow tells for each frame the window manager publishes,
// until follow is done.
void FollowPublishedFrame(QWidget& window, const TFrameFollow& follow);
