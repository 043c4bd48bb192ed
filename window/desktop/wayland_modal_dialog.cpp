#include "window/desktop/wayland_modal_dialog.h"

#include "window/desktop/wayland_client.h"

#include <QDialog>
#include <QEvent>
#include <QWindow>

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

// The compositor's gtk_shell1, on a queue of its own that only the one round trip here reads; none
// where the compositor offers none.
wl_proxy* GtkShell(const TWaylandClient& client, wl_display* display)
{
    GetGtkSurfaceTypes[1] = client.surfaceInterface;
    wl_event_queue* const queue = client.createQueue(display);
    auto* const wrapper = static_cast<wl_proxy*>(client.createWrapper(display));
    client.setQueue(wrapper, queue);
    wl_proxy* const registry = client.marshal(wrapper, GetRegistryRequest, client.registryInterface, 1, 0, nullptr);
    client.destroyWrapper(wrapper);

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
    client.addListener(registry, reinterpret_cast<void (**)()>(const_cast<void*>(static_cast<const void*>(&listener))),
                       &found);
    client.roundtrip(display, queue);
    wl_proxy* shell = nullptr;
    if (found.name != 0)
        shell = client.marshal(registry, BindRequest, &GtkShellInterface, 1, 0, found.name, GtkShellInterface.name, 1,
                               nullptr);
    client.destroy(registry);
    return shell;
}

void SetModal(const TWaylandClient& client, wl_display* display, wl_proxy* shell, wl_proxy* surface)
{
    wl_proxy* const gtkSurface =
        client.marshal(shell, GetGtkSurfaceRequest, &GtkSurfaceInterface, 1, 0, nullptr, surface);
    client.marshal(gtkSurface, SetModalRequest, nullptr, 1, 0);
    // The compositor keeps the surface's state; its events here would be for no one.
    client.destroy(gtkSurface);
    client.flush(display);
}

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
        const TWaylandClient& client = TWaylandClient::Loaded();
        wl_display* const display = TWaylandClient::QtDisplay();
        wl_proxy* const surface = TWaylandClient::QtSurface(window);
        if (!client || !display || !surface)
            return;
        static wl_proxy* const shell = GtkShell(client, display);
        if (shell)
            SetModal(client, display, shell, surface);
    }

    QDialog& dialog_;
};

} // namespace

void ShowAsModalDialog(QDialog& dialog)
{
    if (!dialog.isModal() || !dialog.parentWidget())
        return;
    dialog.installEventFilter(new TModalOnShow(dialog));
}
