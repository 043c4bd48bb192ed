"""Weston, headless, as a session's compositor: windows read from its scene graph, screenshots through
its own screenshooter, every request of its clients in its log."""

import os
import re
import subprocess

from desktop.wayland_window import WaylandWindow
from desktop.wait_until import TIMEOUT


class Weston:
    log_name = "weston.log"
    # It keeps nothing of the kind.
    offers_to_minimise_dialogs = None
    # It places a dialog where it places any new window, whatever its parent.
    # GSettings it reads: none.
    settings = ""
    places_dialogs_over_their_windows = False

    def __init__(self, session):
        self.session = session

    def start(self, socket_name):
        """Starts the compositor on the socket of that name and waits until it takes clients."""
        width, height = self.session.screen_size
        # The desktop fades in and windows zoom in: a screenshot taken meanwhile shows the colours
        # dimmed, so the session turns the animations off.
        with open(self.session.path("weston.ini"), "w") as config:
            config.write("[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\n")
        # --debug lets a client take screenshots, and the protocol scope logs each request the
        # compositor receives.
        compositor = self.session._start_logged(
            [
                "weston",
                "--backend=headless-backend.so",
                "--use-pixman",
                f"--width={width}",
                f"--height={height}",
                f"--socket={socket_name}",
                f"--config={self.session.path('weston.ini')}",
                "--idle-time=0",
                "--debug",
                "--logger-scopes=log,proto",
            ],
            self.log_name,
        )
        self.session._wait_for_socket(self.session.path("runtime", socket_name), compositor, self.log_name)

    def windows(self):
        """Each top-level window as the compositor shows it, surface and all, by title."""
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
