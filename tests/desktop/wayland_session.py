"""A Wayland desktop of a test's own: a headless weston, a sound server with a sink that plays to
nowhere, the session bus and the accessibility bus, torn down with it.

No X server runs, so a program started here can only open its window on Wayland, and the only bell
it can ring is a stream on this sound server.
"""

import os
import re
import subprocess

from desktop.sound_server import SoundServerSession
from desktop.x_tools import TIMEOUT

COMPOSITOR_SOCKET = "wayland-numeri"


class WaylandSession(SoundServerSession):
    def _start_display(self):
        """The compositor in place of the X server, and the sound server the bell plays on."""
        width, height = self.screen_size
        # The desktop fades in and windows zoom in: a screenshot taken meanwhile shows the colours
        # dimmed, so the session turns the animations off.
        with open(self.path("weston.ini"), "w") as config:
            config.write("[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\n")
        # --debug lets a client take screenshots, and the protocol scope logs each request the
        # compositor receives.
        compositor = self._start_logged(
            [
                "weston",
                "--backend=headless-backend.so",
                "--use-pixman",
                f"--width={width}",
                f"--height={height}",
                f"--socket={COMPOSITOR_SOCKET}",
                f"--config={self.path('weston.ini')}",
                "--idle-time=0",
                "--debug",
                "--logger-scopes=log,proto",
            ],
            "weston.log",
        )
        self._wait_for_socket(self.path("runtime", COMPOSITOR_SOCKET), compositor, "weston.log")
        self.env["WAYLAND_DISPLAY"] = COMPOSITOR_SOCKET
        self.env["QT_QPA_PLATFORM"] = "wayland"
        # The desktop's settings in a file of the session's home, where a test can set the user's.
        self.env["GSETTINGS_BACKEND"] = "keyfile"

        self._start_sound_server()

    def window_places(self):
        """Where the compositor shows each window, surface and all, by title: (x, y, width, height)."""
        # With --debug, the compositor describes its scene to a debug client that asks.
        scene = subprocess.run(
            ["weston-debug", "scene-graph"], env=self.env, check=True, capture_output=True, text=True, timeout=TIMEOUT
        ).stdout
        return {
            title: (int(x), int(y), int(right) - int(x), int(bottom) - int(y))
            for title, x, y, right, bottom in re.findall(
                r"top-level window '([^']*)'.*\n\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)", scene
            )
        }

    def set_user_settings(self, keyfile_text):
        """The desktop's settings for programs started from now on, as GSettings key file groups."""
        path = self.path("home", ".config", "glib-2.0", "settings", "keyfile")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as keyfile:
            keyfile.write(keyfile_text)
