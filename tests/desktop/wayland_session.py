"""A Wayland desktop of a test's own: a headless compositor, a sound server with a sink that plays to
nowhere, the session bus and the accessibility bus, torn down with it.

No X server runs, so a program started here can only open its window on Wayland, and the only bell
it can ring is a stream on this sound server. The compositor is weston unless the session is asked
for another (NUMERI_DESKTOP_COMPOSITOR): GNOME Shell or KDE's kwin_wayland, each of which the test
asks about its windows in its own way.
"""

import os

from desktop.gnome_shell import GnomeShell
from desktop.kwin_wayland import KWinWayland
from desktop.sound_server import SoundServerSession
from desktop.weston import Weston

COMPOSITOR_SOCKET = "wayland-numeri"
COMPOSITORS = {"weston": Weston, "gnome_shell": GnomeShell, "kwin_wayland": KWinWayland}
COMPOSITOR = os.environ.get("NUMERI_DESKTOP_COMPOSITOR") or "weston"


class WaylandSession(SoundServerSession):
    def __init__(self, screen_size=(1024, 768), compositor=COMPOSITOR):
        super().__init__(screen_size, window_manager=None)
        self.compositor = COMPOSITORS[compositor](self)

    def _start_display(self):
        """The compositor in place of the X server, on the session bus and the sound server it
        finds at its start."""
        self.env["DBUS_SESSION_BUS_ADDRESS"] = super()._start_session_bus()
        self._start_sound_server()
        # The desktop's settings in a file of the session's home, where a test can set the user's
        # too; the compositor reads its own there from its start.
        self.env["GSETTINGS_BACKEND"] = "keyfile"
        self.set_user_settings("")
        self.compositor.start(COMPOSITOR_SOCKET)
        self.env["WAYLAND_DISPLAY"] = COMPOSITOR_SOCKET
        self.env["QT_QPA_PLATFORM"] = "wayland"

    def _start_session_bus(self):
        # Started with the display, before the compositor, which joins it.
        return self.env["DBUS_SESSION_BUS_ADDRESS"]

    def windows(self):
        """Each window the compositor shows, by title, as a WaylandWindow."""
        return self.compositor.windows()

    def set_user_settings(self, keyfile_text):
        """The desktop's settings for programs started from now on, as GSettings key file groups,
        beside those the compositor is given."""
        path = self.path("home", ".config", "glib-2.0", "settings", "keyfile")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as keyfile:
            keyfile.write(self.compositor.settings + keyfile_text)
