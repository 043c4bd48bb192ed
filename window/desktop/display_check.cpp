#include "window/desktop/desktop.h"

#include "window/resolved_function.h"

#include <QByteArrayList>
#include <QLibrary>

#include <wayland-client.h>
#include <xcb/xcb.h>

namespace {

bool XServerReachable()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

bool WaylandReachable()
{
    // A connection the compositor handed over can be taken only once, and it is Qt's to take.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true;
    // Loaded only where a compositor is to be asked: linked, the client library and libffi would
    // load at every start, on X11 too. Without the library Qt's Wayland plugin cannot run either.
    QLibrary client(QStringLiteral("wayland-client"), 0);
    const auto connect = ResolvedFunction<decltype(wl_display_connect)>(client, "wl_display_connect");
    const auto disconnect = ResolvedFunction<decltype(wl_display_disconnect)>(client, "wl_display_disconnect");
    if (!connect || !disconnect)
        return false;
    wl_display* display = connect(nullptr);
    if (!display)
        return false;
    disconnect(display);
    return true;
}

// Whether Qt's display plugin of that name (QT_QPA_PLATFORM names them) finds what it opens
// windows on.
bool PluginDisplayReachable(const QByteArray& name)
{
    if (name == "xcb")
        return XServerReachable();
    if (name.startsWith("wayland"))
        return WaylandReachable();
    // offscreen, vnc, eglfs and the like open no display of anyone else's.
    return true;
}

} // namespace

bool DisplayReachable()
{
    const QByteArray plugins = qgetenv("QT_QPA_PLATFORM");
    if (plugins.isEmpty()) {
        // As Qt chooses by itself: Wayland where the session names it, then X.
        const bool waylandSession =
            qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
        return (waylandSession && WaylandReachable()) || XServerReachable();
    }
    // The plugins the user named, tried in turn as Qt tries them; each may carry options after ":".
    for (const QByteArray& plugin : plugins.split(';')) {
        const QByteArray name = plugin.split(':').front();
        if (!name.isEmpty() && PluginDisplayReachable(name))
            return true;
    }
    return false;
}
