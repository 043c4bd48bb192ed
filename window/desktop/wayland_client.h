#pragma once

#include <QLibrary>

#include <wayland-client-core.h>

class QWindow;

// The Wayland client library that Qt's Wayland plugin has loaded, asked for what it holds by name:
// linked, it would load on X11 too. Null members where the library or a function is missing.
struct TWaylandClient {
    // The one library, resolved at its first use.
    static const TWaylandClient& Loaded();

    // Qt's own connection to the compositor, and the surface Qt made for window; null where Qt has none.
    static wl_display* QtDisplay();
    static wl_proxy* QtSurface(QWindow& window);

    explicit operator bool() const;

    QLibrary library{QStringLiteral("wayland-client"), 0};
    decltype(wl_proxy_marshal_flags)* marshal = nullptr;
    decltype(wl_proxy_add_listener)* addListener = nullptr;
    decltype(wl_proxy_destroy)* destroy = nullptr;
    decltype(wl_proxy_create_wrapper)* createWrapper = nullptr;
    decltype(wl_proxy_wrapper_destroy)* destroyWrapper = nullptr;
    decltype(wl_proxy_set_queue)* setQueue = nullptr;
    decltype(wl_display_create_queue)* createQueue = nullptr;
    decltype(wl_display_roundtrip_queue)* roundtrip = nullptr;
    decltype(wl_display_flush)* flush = nullptr;
    const wl_interface* registryInterface = nullptr;
    const wl_interface* surfaceInterface = nullptr;

private:
    TWaylandClient();
};
