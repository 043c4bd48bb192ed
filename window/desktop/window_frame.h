#pragma once

#include <QMargins>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

// The frame the desktop draws around a window (AskForFrame, ShowInFrame in desktop.h), in
// arithmetic of its own: on X11 the window manager's, which a client meets through the properties
// it keeps on the root window and on the windows it manages; on Wayland, where the compositor
// draws none, Qt's own. Where nothing draws one there is nothing to tell.

// The frame taken until the desktop tells its own, and where nothing draws one: the classic
// sizable frame, 4 pixels on each side and a 19-pixel caption, which leaves a stored layout the
// client area it was drawn in.
constexpr QMargins ClassicFrame(4, 4 + 19, 4, 4);

// The client area that puts a frame of the given size at outer. A frame too thick for the outer
// size is not let to cut off a control: the client area keeps the room to controls, the controls'
// bottom-right corner, and the window grows.
QRect ClientGeometry(const QRect& outer, const QMargins& frame, QSize controls);

// The frame of a window's _NET_FRAME_EXTENTS (left, right, top, bottom in the screen's pixels) in
// the window's own pixels, which Qt's scaling by devicePixelRatio makes fewer; none unless it holds
// four values.
std::optional<QMargins> FrameInWindowPixels(const std::vector<std::uint32_t>& extents, qreal devicePixelRatio);

// Which of the frames the window manager publishes for the mapped window the window follows, as a
// window manager may publish one frame when it maps the window and another a moment later. Each
// that differs from the last is followed, until the window has its place: until the user first
// moves or resizes it, or the window manager publishes the frame it followed last again.
class TFrameFollow {
public:
    // For the window shown at client for the stored outer frame with room to controls, sized for
    // the window manager's answer where one came in time.
    TFrameFollow(const QRect& outer, QSize controls, const QRect& client, std::optional<QMargins> answer);

    // The client area to give the window, now at client, for the frame just published; none where
    // the window keeps what it has.
    std::optional<QRect> Published(const QMargins& frame, const QRect& client);

    // Whether no frame published from now on is followed.
    bool Done() const { return done_; }

private:
    QRect outer_;
    QSize controls_;
    // Every client area the window was given: the window manager may report any of them late.
    std::vector<QRect> given_;
    std::optional<QMargins> followed_;
    bool done_ = false;
};
