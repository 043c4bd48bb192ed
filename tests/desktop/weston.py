"""Weston, headless, as a session's compositor: windows read from its scene graph, screenshots through
its own screenshooter, every request of its clients in its log."""

import os
import re
import subprocess

from desktop.wait_until import TIMEOUT
from desktop.wayland_compositor import SOCKET, WaylandCompositor
from desktop.wayland_window import WaylandWindow

# The desktop fades in and windows zoom in: a screenshot taken meanwhile shows the colours dimmed.
CONFIG = "[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\n"


class Weston(WaylandCompositor):
    name = "weston"
    # It keeps nothing of the kind.
    offers_to_minimise_dialogs = None
    # It places a dialog where it places any new window, whatever its parent.
    places_dialogs_over_their_windows = False

    def settings_files(self):
        return {".config/weston.ini": CONFIG}

    def command(self):
        width, height = self.session.screen_size
        # --debug lets a client take screenshots, and the protocol scope logs each request the
        # compositor receives.
        return [
            "weston",
            "--backend=headless-backend.so",
            "--use-pixman",
            f"--width={width}",
            f"--height={height}",
            f"--socket={SOCKET}",
            f"--config={self.session.path('home', '.config', 'weston.ini')}",
            "--idle-time=0",
            "--debug",
            "--logger-scopes=log,proto",
        ]

    def windows(self):
        # With --debug, the compositor describes its scene to a debug client that asks.
        scene = subprocess.run(
            ["weston-debug", "scene-graph"],
            env=self.session.env,
            check=True,
            capture_output=True,
            text=True,
            timeout=TIMEOUT,
        ).stdout
        # Weston keeps no more of a window than its surface, and draws no frame around it: whether it
        # may be minimised, or whose dialog it is, is for the client's own decoration alone.
        return {
            title: WaylandWindow(title, (int(x), int(y), int(right) - int(x), int(bottom) - int(y)), decorated=False)
            for title, x, y, right, bottom in re.findall(
                r"top-level window '([^']*)'.*\n\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)", scene
            )
        }

    def screenshot(self, folder):
        subprocess.run(["weston-screenshooter"], env=self.session.env, cwd=folder, check=True, timeout=TIMEOUT)
        (name,) = os.listdir(folder)
        return os.path.join(folder, name)
