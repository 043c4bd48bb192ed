"""A desktop of a test's own: an X server, a session bus and the accessibility bus, and a window
manager where one is asked for, torn down with it.

Each test program runs in one such session, so tests share no display or bus and may run side by
side. The session sets this process's environment as well, since the accessibility client library
reads the bus addresses from it.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

from desktop.process_ending import GRACE_PERIOD, end_group
from desktop.x_tools import window_property

_PR_SET_PDEATHSIG = 1
START_TIMEOUT = 10

# Each in its plainest setting, with no session manager to join and nothing composited: the
# command, and what it needs in its environment besides the session's own.
WINDOW_MANAGERS = {
    "openbox": (["openbox", "--sm-disable"], {}),
    "xfwm4": (["xfwm4", "--compositor=off", "--sm-client-disable"], {}),
    "kwin_x11": (["kwin_x11"], {"KWIN_COMPOSE": "N"}),
    "mutter": (["mutter", "--x11", "--sm-disable"], {}),
    # It lists the frame request among what it supports, and never answers it.
    "fluxbox": (["fluxbox"], {}),
    # From the settings below, in the session's home; no client transparency, nothing composited.
    "awesome": (["awesome", "--no-argb", "-c", "{home}/.config/awesome/rc.lua"], {}),
}
# The settings a window manager starts from, by their path in the session's home.
WINDOW_MANAGER_SETTINGS = {
    # Its default theme, one floating layout and title bars on normal windows and dialogs, as its
    # own settings have them; no wallpaper, no bar, no key bindings and nothing started.
    "awesome": {
        ".config/awesome/rc.lua": """
local awful = require("awful")
local beautiful = require("beautiful")
local gears = require("gears")
local wibox = require("wibox")
require("awful.autofocus")
beautiful.init(gears.filesystem.get_themes_dir() .. "default/theme.lua")
awful.layout.layouts = { awful.layout.suit.floating }
awful.screen.connect_for_each_screen(function(s) awful.tag({ "1" }, s, awful.layout.suit.floating) end)
awful.rules.rules = {
    { rule = { }, properties = {
        border_width = beautiful.border_width, border_color = beautiful.border_normal,
        focus = awful.client.focus.filter, raise = true, screen = awful.screen.preferred,
        placement = awful.placement.no_overlap + awful.placement.no_offscreen } },
    { rule_any = { type = { "normal", "dialog" } }, properties = { titlebars_enabled = true } },
}
client.connect_signal("request::titlebars", function(c)
    awful.titlebar(c):setup {
        { awful.titlebar.widget.iconwidget(c), layout = wibox.layout.fixed.horizontal },
        { { align = "center", widget = awful.titlebar.widget.titlewidget(c) }, layout = wibox.layout.flex.horizontal },
        { awful.titlebar.widget.closebutton(c), layout = wibox.layout.fixed.horizontal() },
        layout = wibox.layout.align.horizontal,
    }
end)
""",
    },
}
# The one a test program runs under unless it chooses, so that one suite runs with and without.
WINDOW_MANAGER = os.environ.get("NUMERI_DESKTOP_WINDOW_MANAGER") or None


def end_with_parent():
    """For preexec_fn: the child gets SIGTERM when the test process dies, even by SIGKILL."""
    ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


class DesktopSession:
    # How long each server has to end once asked, before it is killed.
    grace_period = GRACE_PERIOD

    def __init__(self, screen_size=(1024, 768), window_manager=WINDOW_MANAGER):
        self.screen_size = screen_size
        self.window_manager = window_manager
        self._processes = []

    def __enter__(self):
        self.directory = tempfile.mkdtemp(prefix="numeri-e2e-")
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exception):
        for process in reversed(self._processes):
            # Each was started as a process group leader; its group holds what it spawned
            # (the session bus starts the accessibility bus launcher, which starts the rest).
            # One that hangs is killed: xfwm4's SIGTERM handler can wait for good on the main
            # loop's lock, which the loop it interrupted holds.
            end_group(process, self.grace_period)
        shutil.rmtree(self.directory, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.directory, *parts)

    def _start(self):
        home = self.path("home")
        runtime = self.path("runtime")
        os.mkdir(home)
        os.mkdir(runtime, 0o700)
        # No cursor theme, so toolkits fall back to the X server's own cursor font on every machine.
        os.mkdir(self.path("no-cursor-themes"))
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            # The whole locale, so no LC_* of the caller's (LC_ALL=C on a build machine) reaches the
            # tools this process starts, which would then not type a character outside ASCII.
            "LC_ALL": "C.UTF-8",
            "XCURSOR_PATH": self.path("no-cursor-themes"),
            "GSETTINGS_BACKEND": "memory",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        }
        self._start_display()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._start_session_bus()
        os.environ.update(self.env)
        if self.window_manager:
            self._start_window_manager()

    def _start_display(self):
        self.env["DISPLAY"] = ":" + self._start_x_server()

    def _start_x_server(self):
        width, height = self.screen_size
        # An X server resets whenever its last client leaves, and turns clients away meanwhile: the
        # session's checks come and go before the window manager or the program have connected.
        return self._start_reporting(
            ["Xvfb", "-displayfd", "{fd}", "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp", "-noreset"],
            "Xvfb.log",
        )

    def _start_window_manager(self):
        """Starts the window manager and waits until it manages the screen, as it then says on the root."""
        command, environment = WINDOW_MANAGERS[self.window_manager]
        for name, text in WINDOW_MANAGER_SETTINGS.get(self.window_manager, {}).items():
            os.makedirs(os.path.dirname(self.path("home", name)), exist_ok=True)
            with open(self.path("home", name), "w") as file:
                file.write(text)
        command = [part.replace("{home}", self.path("home")) for part in command]
        manager = self._start_logged(command, f"{self.window_manager}.log", env={**self.env, **environment})
        deadline = time.monotonic() + START_TIMEOUT
        while not self.window_manager_running():
            if manager.poll() is not None or time.monotonic() > deadline:
                with open(self.path(f"{self.window_manager}.log"), errors="replace") as log:
                    raise RuntimeError(f"{self.window_manager} did not start:\n{log.read()}")
            time.sleep(0.01)

    def window_manager_running(self):
        """Whether a window manager names itself on the root, through a window that names itself too."""
        check = window_property("root", "_NET_SUPPORTING_WM_CHECK")
        return check is not None and window_property(check[0], "_NET_SUPPORTING_WM_CHECK") == check

    def _start_session_bus(self):
        return self._start_reporting(
            ["dbus-daemon", "--session", "--nofork", "--print-address={fd}"], "dbus-daemon.log"
        )

    def _start_logged(self, command, log_name, pass_fds=(), env=None):
        """Starts a server with its output in the log, ended with the session; returns its process.
        It runs in the session's environment unless given another."""
        with open(self.path(log_name), "wb") as log:
            process = subprocess.Popen(
                command,
                env=env or self.env,
                stdin=subprocess.DEVNULL,
                stdout=log,
                stderr=log,
                pass_fds=pass_fds,
                start_new_session=True,
                preexec_fn=end_with_parent,
            )
        self._processes.append(process)
        return process

    def _start_reporting(self, command, log_name):
        """Starts a server that writes one line to a descriptor once it is ready; returns that line."""
        reader, writer = os.pipe()
        command = [part.replace("{fd}", str(writer)) for part in command]
        self._start_logged(command, log_name, pass_fds=[writer])
        os.close(writer)
        with os.fdopen(reader) as ready:
            # A server that hangs before it is ready keeps the descriptor open without a word.
            line = ready.readline().strip() if select.select([ready], [], [], START_TIMEOUT)[0] else ""
        if not line:
            with open(self.path(log_name)) as log:
                raise RuntimeError(f"{command[0]} did not start:\n{log.read()}")
        return line
