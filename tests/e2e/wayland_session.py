"""A Wayland desktop of a test's own: a headless weston, a sound server with a sink that plays to
nowhere, the session bus and the accessibility bus, torn down with it.

No X server runs, so a program started here can only open its window on Wayland, and the only bell
it can ring is a stream on this sound server.
"""

import os
import re
import socket
import subprocess
import time

from desktop_session import START_TIMEOUT, DesktopSession

COMPOSITOR_SOCKET = "wayland-numeri"
SOUND_SERVER_SOCKET = "pulse-native"


class WaylandSession(DesktopSession):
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
            ["weston", "--backend=headless-backend.so", "--use-pixman", f"--width={width}", f"--height={height}",
             f"--socket={COMPOSITOR_SOCKET}", f"--config={self.path('weston.ini')}", "--idle-time=0", "--debug",
             "--logger-scopes=log,proto"], "weston.log")
        self._wait_for_socket(self.path("runtime", COMPOSITOR_SOCKET), compositor, "weston.log")
        self.env["WAYLAND_DISPLAY"] = COMPOSITOR_SOCKET
        self.env["QT_QPA_PLATFORM"] = "wayland"
        # The desktop's settings in a file of the session's home, where a test can set the user's.
        self.env["GSETTINGS_BACKEND"] = "keyfile"

        sound_socket = self.path("runtime", SOUND_SERVER_SOCKET)
        # No default script: only the local socket, taking clients without a cookie, and one sink;
        # nothing that looks for sound hardware or asks for real-time scheduling. (As root it
        # warns that it is meant for users, and runs.)
        sound_server = self._start_logged(
            ["pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1", "--realtime=no",
             "--high-priority=no", "--log-target=stderr",
             "-L", f"module-native-protocol-unix socket={sound_socket} auth-anonymous=1",
             "-L", "module-null-sink sink_name=nowhere"], "pulseaudio.log")
        self._wait_for_socket(sound_socket, sound_server, "pulseaudio.log")
        self.env["PULSE_SERVER"] = "unix:" + sound_socket

    def window_places(self):
        """Where the compositor shows each window, surface and all, by title: (x, y, width, height)."""
        # With --debug, the compositor describes its scene to a debug client that asks.
        scene = subprocess.run(["weston-debug", "scene-graph"], env=self.env, check=True, capture_output=True,
                               text=True).stdout
        return {title: (int(x), int(y), int(right) - int(x), int(bottom) - int(y)) for title, x, y, right, bottom in
                re.findall(r"top-level window '([^']*)'.*\n\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)",
                           scene)}

    def set_user_settings(self, keyfile_text):
        """The desktop's settings for programs started from now on, as GSettings key file groups."""
        path = self.path("home", ".config", "glib-2.0", "settings", "keyfile")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as keyfile:
            keyfile.write(keyfile_text)

    def _wait_for_socket(self, path, process, log_name):
        """Waits until the server at `path` takes connections; fails with its log if it ends first."""
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
                try:
                    client.connect(path)
                    return
                except (FileNotFoundError, ConnectionRefusedError):
                    pass
            if process.poll() is not None or time.monotonic() > deadline:
                with open(self.path(log_name), errors="replace") as log:
                    raise RuntimeError(f"{log_name.split('.')[0]} did not start:\n{log.read()}")
            time.sleep(0.01)
