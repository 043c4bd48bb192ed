"""A desktop of a test's own, composed of its parts: a display (an X server, or the Wayland
compositor in its place), the session bus with the accessibility bus it starts, a sound server
(on Wayland, where it is the only bell, and for the screen reader's speech), the desktop, and a
screen reader where asked for; all torn down with it.

Each test program runs in one such session, so tests share no display or bus and may run side by
side. Every part starts in the session's own home and XDG folders, from settings the suite writes:
nothing of the user's or the machine's own desktop settings is read. The session sets this
process's environment as well, since the accessibility client library reads the bus addresses
from it.
"""

import contextlib
import os
import shutil
import tempfile

from desktop.process_ending import GRACE_PERIOD
from desktop.screen_reader import ScreenReader
from desktop.servers import Servers
from desktop.sound_server import start_sound_server

# The settings file of the keyfile GSettings backend, in the session's home.
GSETTINGS_KEYFILE = os.path.join(".config", "glib-2.0", "settings", "keyfile")


class Session:
    # How long each server has to end once asked, before it is killed.
    grace_period = GRACE_PERIOD

    def __init__(self, desktop, screen_size=(1024, 768), screen_reader=False):
        """A session under `desktop`, a Desktop class."""
        self.screen_size = screen_size
        self.desktop = desktop(self)
        self._sound = desktop.wayland or screen_reader
        self._screen_reader = screen_reader

    def __enter__(self):
        self.directory = tempfile.mkdtemp(prefix="numeri-e2e-")
        with contextlib.ExitStack() as ends:
            ends.callback(shutil.rmtree, self.directory, ignore_errors=True)
            self.env = self._environment()
            self.servers = ends.enter_context(Servers(self.directory, self.env, self.grace_period))
            self._start()
            self._ends = ends.pop_all()
        return self

    def __exit__(self, *exception):
        self._ends.close()

    def path(self, *parts):
        return os.path.join(self.directory, *parts)

    def _environment(self):
        home = self.path("home")
        for folder in (".config", ".local/share", ".cache"):
            os.makedirs(os.path.join(home, folder))
        os.mkdir(self.path("runtime"), 0o700)
        # No cursor theme, so toolkits fall back to the X server's own cursor font on every machine;
        # no machine-wide settings folder, so no default or autostart of the machine's is read.
        for folder in ("no-cursor-themes", "no-machine-settings"):
            os.mkdir(self.path(folder))
        return {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_CONFIG_DIRS": self.path("no-machine-settings"),
            # The installed programs' data (themes, schemas, bus services), as the packages ship it.
            "XDG_DATA_DIRS": "/usr/local/share:/usr/share",
            "XDG_RUNTIME_DIR": self.path("runtime"),
            # The whole locale, so no LC_* of the caller's (LC_ALL=C on a build machine) reaches the
            # tools this process starts, which would then not type a character outside ASCII.
            "LC_ALL": "C.UTF-8",
            "XCURSOR_PATH": self.path("no-cursor-themes"),
            # The desktop's settings in a file of the session's home, where a test can set the user's.
            "GSETTINGS_BACKEND": "keyfile",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        }

    def _start(self):
        self.set_user_settings("")
        self.desktop.write_settings()
        if not self.desktop.wayland:
            self._start_x_server()
        self._start_session_bus()
        if self._sound:
            start_sound_server(self)
        # The X tools the desktop is waited for with read the display from this process's environment.
        os.environ.update(self.env)
        self.desktop.start()
        if self._screen_reader:
            self.screen_reader = ScreenReader(self)
        os.environ.update(self.env)

    def _start_x_server(self):
        width, height = self.screen_size
        # An X server resets whenever its last client leaves, and turns clients away meanwhile: the
        # session's checks come and go before the window manager or the program have connected.
        command = ["Xvfb", "-displayfd", "{fd}", "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp", "-noreset"]
        self.env["DISPLAY"] = ":" + self.servers.start("Xvfb", command).said

    def _start_session_bus(self):
        command = ["dbus-daemon", "--session", "--nofork", "--print-address={fd}"]
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.servers.start("dbus-daemon", command).said

    def set_user_settings(self, keyfile_text):
        """The desktop's settings for programs started from now on, as GSettings key file groups,
        after those the desktop is given."""
        path = self.path("home", GSETTINGS_KEYFILE)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as keyfile:
            keyfile.write(self.desktop.gsettings + keyfile_text)
