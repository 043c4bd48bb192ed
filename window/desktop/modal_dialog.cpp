#include "window/desktop/modal_dialog.h"

#include "window/resolved_function.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLibrary>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client-core.h>

#include <cstdint>
#include <cstring>

namespace {

// The two interfaces of GNOME's protocol as version 1 of it has them: every event, and the
// requests up to the last one sent here.
extern const wl_interface GtkSurfaceInterface;
const wl_interface* NoTypes[6] = {};
const wl_interface* GetGtkSurfaceTypes[2] = {&GtkSurfaceInterface, nullptr}; // the surface's, once loaded
const wl_message GtkShellRequests[] = {{"get_gtk_surface", "no", GetGtkSurfaceTypes}};
const wl_message GtkShellEvents[] = {{"capabilities", "u", NoTypes}};
const wl_interface GtkShellInterface = {"gtk_shell1", 1, 1, GtkShellRequests, 1, GtkShellEvents};
const wl_message GtkSurfaceRequests[] = {{"set_dbus_properties", "?s?s?s?s?s?s", NoTypes}, {"set_modal", "", NoTypes}};
const wl_message GtkSurfaceEvents[] = {{"configure", "a", NoTypes}};
const wl_interface GtkSurfaceInterface = {"gtk_surface1", 1, 2, GtkSurfaceRequests, 1, GtkSurfaceEvents};

// Request numbers: wl_display.get_registry, wl_registry.bind, gtk_shell1.get_gtk_surface and
// gtk_surface1.set_modal.
constexpr std::uint32_t GetRegistryRequest = 1;
constexpr std::uint32_t BindRequest = 0;
constexpr std::uint32_t GetGtkSurfaceRequest = 0;
constexpr std::uint32_t SetModalRequest = 1;

// The client library Qt's Wayland plugin has loaded, asked for what it holds by name: linked, it
// would load on X11 too.
class TWaylandClient {
public:
    TWaylandClient()
        : library_(QStringLiteral("wayland-client"), 0),
          marshal_(ResolvedFunction<decltype(wl_proxy_marshal_flags)>(library_, "wl_proxy_marshal_flags")),
          addListener_(ResolvedFunction<decltype(wl_proxy_add_listener)>(library_, "wl_proxy_add_listener")),
          destroy_(ResolvedFunction<decltype(wl_proxy_destroy)>(library_, "wl_proxy_destroy")),
          createWrapper_(ResolvedFunction<decltype(wl_proxy_create_wrapper)>(library_, "wl_proxy_create_wrapper")),
          destroyWrapper_(ResolvedFunction<decltype(wl_proxy_wrapper_destroy)>(library_, "wl_proxy_wrapper_destroy")),
          setQueue_(ResolvedFunction<decltype(wl_proxy_set_queue)>(library_, "wl_proxy_set_queue")),
          createQueue_(ResolvedFunction<decltype(wl_display_create_queue)>(library_, "wl_display_create_queue")),
          roundtrip_(ResolvedFunction<decltype(wl_display_roundtrip_queue)>(library_, "wl_display_roundtrip_queue")),
          flush_(ResolvedFunction<decltype(wl_display_flush)>(library_, "wl_display_flush")),
          registryInterface_(reinterpret_cast<const wl_interface*>(library_.resolve("wl_registry_interface"))),
          surfaceInterface_(reinterpret_cast<const wl_interface*>(library_.resolve("wl_surface_interface")))
    {
        GetGtkSurfaceTypes[1] = surfaceInterface_;
    }

    explicit operator bool() const
    {
        return marshal_ && addListener_ && destroy_ && createWrapper_ && destroyWrapper_ && setQueue_ && createQueue_
               && roundtrip_ && flush_ && registryInterface_ && surfaceInterface_;
    }

    // The compositor's gtk_shell1, on a queue of its own that only the one round trip here
    // reads; none where the compositor offers none.
    wl_proxy* GtkShell(wl_display* display) const
    {
        wl_event_queue* const queue = createQueue_(display);
        auto* const wrapper = static_cast<wl_proxy*>(createWrapper_(display));
        setQueue_(wrapper, queue);
        wl_proxy* const registry = marshal_(wrapper, GetRegistryRequest, registryInterface_, 1, 0, nullptr);
        destroyWrapper_(wrapper);

        struct Found {
            std::uint32_t name = 0;
        } found;
        static const struct {
            void (*global)(void*, wl_proxy*, std::uint32_t, const char*, std::uint32_t);
            void (*globalRemove)(void*, wl_proxy*, std::uint32_t);
        } listener = {
            [](void* data, wl_proxy* /*registry*/, std::uint32_t name, const char* interface, std::uint32_t /*v*/) {
                if (std::strcmp(interface, GtkShellInterface.name) == 0)
                    static_cast<Found*>(data)->name = name;
            },
            [](void* /*data*/, wl_proxy* /*registry*/, std::uint32_t /*name*/) {},
        };
        addListener_(registry, reinterpret_cast<void (**)()>(const_cast<void*>(static_cast<const void*>(&listener))),
                     &found);
        roundtrip_(display, queue);
        wl_proxy* shell = nullptr;
        if (found.name != 0)
            shell = marshal_(registry, BindRequest, &GtkShellInterface, 1, 0, found.name, GtkShellInterface.name, 1,
                             nullptr);
        destroy_(registry);
        return shell;
    }

    void SetModal(wl_display* display, wl_proxy* shell, wl_proxy* surface) const
    {
        wl_proxy* const gtkSurface =
            marshal_(shell, GetGtkSurfaceRequest, &GtkSurfaceInterface, 1, 0, nullptr, surface);
        marshal_(gtkSurface, SetModalRequest, nullptr, 1, 0);
        // The compositor keeps the surface's state; its events here would be for no one.
        destroy_(gtkSurface);
        flush_(display);
    }

private:
    QLibrary library_;
    decltype(wl_proxy_marshal_flags)* marshal_;
    decltype(wl_proxy_add_listener)* addListener_;
    decltype(wl_proxy_destroy)* destroy_;
    decltype(wl_proxy_create_wrapper)* createWrapper_;
    decltype(wl_proxy_wrapper_destroy)* destroyWrapper_;
    decltype(wl_proxy_set_queue)* setQueue_;
    decltype(wl_display_create_queue)* createQueue_;
    decltype(wl_display_roundtrip_queue)* roundtrip_;
    decltype(wl_display_flush)* flush_;
    const wl_interface* registryInterface_;
    const wl_interface* surfaceInterface_;
};

// Tells the compositor, once the dialog's surface has its role and before its first picture, that
// it is modal; again at each showing, which brings a new surface. A widget is told it was shown to
// its parent once Qt has given its window's surface the role, before the event loop has read the
// compositor's answer, without which Qt draws nothing.
class TModalOnShow : public QObject {
public:
    explicit TModalOnShow(QDialog& dialog) : QObject(&dialog), dialog_(dialog) {}

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent)
            Tell(*dialog_.windowHandle());
        return false;
    }

private:
    static void Tell(QWindow& window)
    {
        static const TWaylandClient client;
        QPlatformNativeInterface* const native = QGuiApplication::platformNativeInterface();
        auto* const display = static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"));
        auto* const surface = static_cast<wl_proxy*>(native->nativeResourceForWindow("surface", &window));
        if (!client || !display || !surface)
            return;
        static wl_proxy* const shell = client.GtkShell(display);
        if (shell)
            client.SetModal(display, shell, surface);
    }

    QDialog& dialog_;
};

} // namespace

void ShowAsModalDialog(QDialog& dialog)
{
    if (!QGuiApplication::platformName().startsWith(u"wayland") || !dialog.isModal() || !dialog.parentWidget())
        return;
    dialog.installEventFilter(new TModalOnShow(dialog));
}
