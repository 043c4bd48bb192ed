#include "window/desktop/wayland_client.h"

#include "window/resolved_function.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

TWaylandClient::TWaylandClient()
    : marshal(ResolvedFunction<decltype(wl_proxy_marshal_flags)>(library, "wl_proxy_marshal_flags")),
      addListener(ResolvedFunction<decltype(wl_proxy_add_listener)>(library, "wl_proxy_add_listener")),
      destroy(ResolvedFunction<decltype(wl_proxy_destroy)>(library, "wl_proxy_destroy")),
      createWrapper(ResolvedFunction<decltype(wl_proxy_create_wrapper)>(library, "wl_proxy_create_wrapper")),
      destroyWrapper(ResolvedFunction<decltype(wl_proxy_wrapper_destroy)>(library, "wl_proxy_wrapper_destroy")),
      setQueue(ResolvedFunction<decltype(wl_proxy_set_queue)>(library, "wl_proxy_set_queue")),
      createQueue(ResolvedFunction<decltype(wl_display_create_queue)>(library, "wl_display_create_queue")),
      roundtrip(ResolvedFunction<decltype(wl_display_roundtrip_queue)>(library, "wl_display_roundtrip_queue")),
      flush(ResolvedFunction<decltype(wl_display_flush)>(library, "wl_display_flush")),
      registryInterface(reinterpret_cast<const wl_interface*>(library.resolve("wl_registry_interface"))),
      surfaceInterface(reinterpret_cast<const wl_interface*>(library.resolve("wl_surface_interface")))
{
}

const TWaylandClient& TWaylandClient::Loaded()
{
    static const TWaylandClient client;
    return client;
}

TWaylandClient::operator bool() const
{
    return marshal && addListener && destroy && createWrapper && destroyWrapper && setQueue && createQueue && roundtrip
           && flush && registryInterface && surfaceInterface;
}

// Only Qt's platform interface hands over the connection and the surfaces Qt made on it.
wl_display* TWaylandClient::QtDisplay()
{
    return static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
}

wl_proxy* TWaylandClient::QtSurface(QWindow& window)
{
    return static_cast<wl_proxy*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", &window));
}
