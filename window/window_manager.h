#pragma once

#include <QByteArray>
#include <QMargins>

#include <optional>

class QWindow;

// The frame the desktop draws around a window: on X11 the window manager's, which a client meets
// through the properties it keeps on the root window and on the windows it manages; on Wayland,
// where the compositor draws none, Qt's own. Where nothing draws one there is nothing to tell.

// The frame the window manager will draw around window, in the window's own pixels, asked for
// before the window is mapped, so that it can be sized to its frame before anyone sees it.
std::optional<QMargins> WindowManagerFrame(QWindow& window);

// The frame Qt draws itself around the shown window, on Wayland, where the compositor draws none.
std::optional<QMargins> QtDrawnFrame(const QWindow& window);

// The name the running window manager gives itself ("Openbox"); empty where none runs.
QByteArray WindowManagerName();

// Asks the window manager, through the Motif hints it reads as the window is mapped, to frame the
// window with a border alone, no title bar, and to offer only to move and close it.
void AskForBorderOnly(QWindow& window);
