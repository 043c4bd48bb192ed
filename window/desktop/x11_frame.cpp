#include "window/desktop/x11_frame.h"

#include "window/desktop/desktop_platform.h"
#include "window/desktop/window_frame.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QRect>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A window manager that answers frame requests mostly answers within this; one that answers later,
// or lists the request but leaves it unanswered, costs the start no more than this, which no one
// sees, and its frame is taken once it publishes it.
constexpr auto FrameAnswerTime = 2ms;

template <class Reply>
std::unique_ptr<Reply, decltype(&std::free)> Owned(Reply* reply)
{
    return {reply, &std::free};
}

xcb_atom_t InternedAtom(xcb_connection_t* connection, const char* name)
{
    const auto reply =
        Owned(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a property of the given type, none where it is missing or of another type.
std::vector<std::uint32_t> PropertyValues(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                          xcb_atom_t type)
{
    const auto reply = Owned(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// The frame that _NET_FRAME_EXTENTS of window holds, in the window's own pixels; none where it is unset.
std::optional<QMargins> PublishedFrame(xcb_connection_t* connection, const QWindow& window, xcb_atom_t extents)
{
    return FrameInWindowPixels(PropertyValues(connection, xcb_window_t(window.winId()), extents, XCB_ATOM_CARDINAL),
                               window.devicePixelRatio());
}

// A connection of our own, which waits for its own events while Qt's goes on reading Qt's.
class XConnection {
public:
    XConnection() : connection_(xcb_connect(nullptr, &screen_)) {}
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    ~XConnection() { xcb_disconnect(connection_); }

    explicit operator bool() const { return xcb_connection_has_error(connection_) == 0; }
    operator xcb_connection_t*() const { return connection_; }

    xcb_window_t Root() const
    {
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int skipped = 0; skipped < screen_ && screens.rem > 0; ++skipped)
            xcb_screen_next(&screens);
        return screens.data->root;
    }

    xcb_atom_t Atom(const char* name) const { return InternedAtom(connection_, name); }

    std::vector<std::uint32_t> Values(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
    {
        return PropertyValues(connection_, window, property, type);
    }

    // The window through which the running window manager names itself; none where none runs.
    xcb_window_t WindowManagerCheck() const
    {
        const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
        const std::vector<std::uint32_t> onRoot = Values(Root(), check, XCB_ATOM_WINDOW);
        if (onRoot.size() != 1)
            return XCB_NONE;
        // A window manager that has ended leaves the root's property behind, naming a window gone.
        return Values(onRoot.front(), check, XCB_ATOM_WINDOW) == onRoot ? onRoot.front() : XCB_NONE;
    }

private:
    int screen_ = 0;
    xcb_connection_t* connection_;
};

// Waits for the property to be set on window; false where it was not by the deadline.
bool WaitForProperty(const XConnection& connection, xcb_window_t window, xcb_atom_t property,
                     std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        while (const auto event = Owned(xcb_poll_for_event(connection))) {
            if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
                continue;
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (change->window == window && change->atom == property && change->state == XCB_PROPERTY_NEW_VALUE)
                return true;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (xcb_connection_has_error(connection) || left <= 0ms)
            return false;
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&readable, 1, int(left.count()));
    }
}

// Qt's own connection to the X server, where Qt opens its windows on one.
xcb_connection_t* QtConnection()
{
    // The offscreen platform answers as an X11 application too, without a connection.
    if (DesktopPlatform() != TDesktopPlatform::X11)
        return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Follows the frame the window manager publishes on the mapped window, through Qt's own
// connection, which hears every change of the window's properties.
class TPublishedFrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    TPublishedFrameWatch(QWidget& window, const TFrameFollow& follow, xcb_connection_t* connection)
        : QObject(&window),
          window_(window),
          follow_(follow),
          connection_(connection),
          extents_(InternedAtom(connection, "_NET_FRAME_EXTENTS"))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    TPublishedFrameWatch(const TPublishedFrameWatch&) = delete;
    TPublishedFrameWatch& operator=(const TPublishedFrameWatch&) = delete;
    ~TPublishedFrameWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
        if (follow_.Done() || eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (change->window != xcb_window_t(window_.winId()) || change->atom != extents_
            || change->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        if (const std::optional<QMargins> frame = PublishedFrame(connection_, *window_.windowHandle(), extents_)) {
            if (const std::optional<QRect> client = follow_.Published(*frame, window_.geometry()))
                window_.setGeometry(*client);
        }
        if (follow_.Done())
            deleteLater();
        return false;
    }

private:
    QWidget& window_;
    TFrameFollow follow_;
    xcb_connection_t* const connection_;
    const xcb_atom_t extents_;
};

// A frame request sent to the X window manager and not yet answered: the connection the answer comes
// on, and when it is no longer waited for.
class FrameRequest : public QObject {
    Q_OBJECT

public:
    // Sends the request for window; none where no window manager takes it.
    static std::unique_ptr<FrameRequest> Sent(QWindow& window)
    {
        xcb_connection_t* const qt = QtConnection();
        if (!qt)
            return nullptr;
        const auto id = xcb_window_t(window.winId());
        // Qt makes the window and its hints on its own connection: they must have reached the server
        // before the window manager, or this connection, looks at the window.
        std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));

        auto connection = std::make_unique<XConnection>();
        if (!*connection || connection->WindowManagerCheck() == XCB_NONE)
            return nullptr;
        const xcb_atom_t request = connection->Atom("_NET_REQUEST_FRAME_EXTENTS");
        const std::vector<std::uint32_t> supported =
            connection->Values(connection->Root(), connection->Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
        if (std::find(supported.begin(), supported.end(), request) == supported.end())
            return nullptr;

        // Listening before asking, so the answer cannot come first.
        const std::uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(*connection, id, XCB_CW_EVENT_MASK, &propertyChanges);
        xcb_client_message_event_t ask{};
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = id;
        ask.type = request;
        xcb_send_event(*connection, 0, connection->Root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ask));
        xcb_flush(*connection);
        return std::unique_ptr<FrameRequest>(new FrameRequest(window, std::move(connection)));
    }

    // The answer, waited for until the request's time is up.
    std::optional<QMargins> Answer() const
    {
        const xcb_atom_t extents = connection_->Atom("_NET_FRAME_EXTENTS");
        if (!WaitForProperty(*connection_, xcb_window_t(window_.winId()), extents, deadline_))
            return std::nullopt;
        return PublishedFrame(*connection_, window_, extents);
    }

private:
    FrameRequest(QWindow& window, std::unique_ptr<XConnection> connection)
        : window_(window),
          connection_(std::move(connection)),
          deadline_(std::chrono::steady_clock::now() + FrameAnswerTime)
    {
    }

    QWindow& window_;
    std::unique_ptr<XConnection> connection_;
    std::chrono::steady_clock::time_point deadline_;
};

} // namespace

void SendFrameRequest(QWidget& window)
{
    // Only an X window manager answers, and only about a window already made.
    if (!QtConnection())
        return;
    window.winId();
    if (std::unique_ptr<FrameRequest> request = FrameRequest::Sent(*window.windowHandle()))
        request.release()->setParent(&window);
}

std::optional<QMargins> FrameAnswer(QWidget& window)
{
    const std::unique_ptr<FrameRequest> request(window.findChild<FrameRequest*>(QString(), Qt::FindDirectChildrenOnly));
    return request ? request->Answer() : std::nullopt;
}

std::optional<QMargins> AskedFrame(QWindow& window)
{
    const std::unique_ptr<FrameRequest> request = FrameRequest::Sent(window);
    return request ? request->Answer() : std::nullopt;
}

std::optional<QMargins> PublishedFrame(const QWindow& window)
{
    xcb_connection_t* const qt = QtConnection();
    if (!qt)
        return std::nullopt;
    return PublishedFrame(qt, window, InternedAtom(qt, "_NET_FRAME_EXTENTS"));
}

void FollowPublishedFrame(QWidget& window, const TFrameFollow& follow)
{
    if (xcb_connection_t* const qt = QtConnection(); qt && !follow.Done())
        new TPublishedFrameWatch(window, follow, qt);
}

#include "x11_frame.moc"
