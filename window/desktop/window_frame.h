#pragma once

#include <QMargins>
#include <QRect>

#include <optional>

class QWidget;
class QWindow;

// The frame the desktop draws around a window: on X11 the window manager's, which a client meets
// through the properties it keeps on the root window and on the windows it manages; on Wayland,
// where the compositor draws none, Qt's own. Where nothing draws one there is nothing to tell.

// The frame taken until the desktop tells its own, and where nothing draws one: the classic
// sizable frame, 4 pixels on each side and a 19-pixel caption, which leaves a stored layout the
// client area it was drawn in.
constexpr QMargins ClassicFrame(4, 4 + 19, 4, 4);

// The client area that puts a frame of the given size at outer. A frame too thick for the outer
// size is not let to cut off a control: the client area keeps the room to controls, the controls'
// bottom-right corner, and the window grows.
QRect ClientGeometry(const QRect& outer, const QMargins& frame, QSize controls);

// The frame the X window manager will draw around window, in the window's own pixels, asked for
// before the window is mapped; none where no window manager answers within a wait no one sees.
std::optional<QMargins> AskedFrame(QWindow& window);

// The frame the X window manager published for the mapped window; none where it has published none.
std::optional<QMargins> PublishedFrame(const QWindow& window);

// Sizes the window, not yet shown, to the client area that the classic frame at outer leaves, its
// corner at outer's: the window as it is stored, and as it stays where nothing frames it.
void FitIntoClassicFrame(QWidget& window, const QRect& outer);

// Shows the window for the first time with its outer frame, whoever draws it, at outer, as far as
// its controls leave room. The X window manager is asked before the window is mapped, so that the
// first picture has its size; one that does not answer in time is followed once it publishes the
// frame of the mapped window, and the window is placed and sized again that once.
void ShowInFrame(QWidget& window, const QRect& outer);

// The frame Qt draws itself around the shown window, on Wayland, where the compositor draws none.
std::optional<QMargins> QtDrawnFrame(const QWindow& window);
