"""GNOME Shell, headless, as a session's compositor, with no X server beside it: windows and
screenshots asked of the shell itself over the session bus.

The shell runs in its unsafe mode, the one in which it lets any client of the bus evaluate script in
it and take screenshots; it finds a system bus of the session's own, where no login manager answers.
"""

import ast
import json
import os
import subprocess

from desktop import session_bus
from desktop.wait_until import TIMEOUT, wait_until
from desktop.wayland_compositor import SOCKET, WaylandCompositor
from desktop.wayland_window import WaylandWindow

# Each window the shell shows, as it keeps it: the rectangle it shows, the frame the client draws
# included (the shell draws none around a Wayland client's window), whether it offers to minimise it,
# and whose window it is, where it is one's. A window is placed as it is shown: the shell knows its
# size from its first picture on, and until it shows it, its place is none yet.
WINDOWS_SCRIPT = """
global.get_window_actors().filter(actor => actor.visible).map(actor => actor.meta_window).map(window => {
    const frame = window.get_frame_rect();
    const parent = window.get_transient_for();
    return {title: window.get_title(), frame: [frame.x, frame.y, frame.width, frame.height],
            minimizable: window.can_minimize(), parent: parent ? parent.get_title() : null};
})
"""

# No banners either: the one that tells root it is privileged would lie over the windows.
LEAVE_OVERVIEW_SCRIPT = """
Main.messageTray.bannerBlocked = true;
if (!Main.layoutManager._startingUp)
    Main.overview.hide();
Main.layoutManager._startingUp || Main.overview.visible
"""

ANIMATIONS_SCRIPT = "imports.gi.Gio.Settings.new('org.gnome.desktop.interface').get_boolean('enable-animations')"

# A pointer device of the shell's own, made once: the shell takes no input made up by another client.
POINTER_SCRIPT = """
const Clutter = imports.gi.Clutter;
const GLib = imports.gi.GLib;
if (!global.numeriPointer)
    global.numeriPointer = Clutter.get_default_backend().get_default_seat()
        .create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
"""

BUS_NAME = "org.gnome.Shell"


class GnomeShell(WaylandCompositor):
    name = "gnome_shell"
    # The shell offers to minimise no dialog it knows to be modal.
    offers_to_minimise_dialogs = False
    # The shell eases a modal dialog onto its window, the window showing through it meanwhile.
    gsettings = "[org/gnome/desktop/interface]\nenable-animations=false\n"
    start_timeout = 3 * TIMEOUT

    def command(self):
        width, height = self.session.screen_size
        return [
            "gnome-shell",
            "--headless",
            "--wayland",
            "--no-x11",
            f"--wayland-display={SOCKET}",
            f"--virtual-monitor={width}x{height}",
            "--unsafe-mode",
        ]

    def environment(self):
        return {"DBUS_SYSTEM_BUS_ADDRESS": self.system_bus}

    def start(self):
        """Starts the shell and waits until it answers on the bus, out of its overview."""
        self.system_bus = self.session.servers.start(
            "system-bus", ["dbus-daemon", "--session", "--nofork", "--print-address={fd}"]
        ).said
        self.session.env["DBUS_SYSTEM_BUS_ADDRESS"] = self.system_bus
        super().start()
        # The shell starts in its overview, where windows show as small pictures of themselves, once
        # its start-up animation is over; until then it does not leave it.
        wait_until(
            lambda: self.evaluate(LEAVE_OVERVIEW_SCRIPT),
            "the shell to leave its overview",
            lambda shown: shown is False,
        )
        # The shell eases nothing on software rendering anyway; the key shows it read the suite's own.
        if self.evaluate(ANIMATIONS_SCRIPT) is not False:
            raise RuntimeError("the shell did not read the session's settings: its animations are on")

    def ready(self):
        # The shell answers on the bus once its script has started, after the socket: on a loaded
        # machine, seconds after, and a first call may then go unanswered within its bound.
        try:
            return super().ready() and self.evaluate("true") is True
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired):
            return False

    def _call(self, path, method, *arguments):
        return session_bus.call(self.session.env, BUS_NAME, path, method, *arguments)

    def evaluate(self, script):
        """What the script gives, evaluated in the shell, which hands it over as JSON; None for nothing."""
        reply = self._call("/org/gnome/Shell", "org.gnome.Shell.Eval", script)
        # gdbus prints the reply as a GVariant tuple, (true, '…'), its string quoted as Python quotes one.
        succeeded, _, result = reply.strip()[1:-1].partition(", ")
        if succeeded != "true":
            raise AssertionError(f"the shell did not evaluate the script: {reply}")
        result = ast.literal_eval(result)
        return json.loads(result) if result else None

    def windows(self):
        return {
            window["title"]: WaylandWindow(
                window["title"], tuple(window["frame"]), False, window["minimizable"], window["parent"]
            )
            for window in self.evaluate(WINDOWS_SCRIPT)
        }

    def close(self, title):
        """Closes the window of that title as its close button in the shell's own frame would."""
        self.evaluate(
            "global.get_window_actors().map(actor => actor.meta_window)"
            f".filter(window => window.get_title() == {json.dumps(title)})"
            ".forEach(window => window.delete(global.get_current_time()))"
        )

    def screenshot(self, folder, cursor=False):
        """The whole screen, with the cursor where asked, and without the flash."""
        path = os.path.join(folder, f"screen-{'with' if cursor else 'without'}-cursor.png")
        self._call(
            "/org/gnome/Shell/Screenshot",
            "org.gnome.Shell.Screenshot.Screenshot",
            "true" if cursor else "false",
            "false",
            path,
        )
        return path

    def move_pointer(self, x, y):
        """Moves the shell's own pointer to (x, y) on the screen."""
        self.evaluate(
            POINTER_SCRIPT + f"global.numeriPointer.notify_absolute_motion(GLib.get_monotonic_time(), {x}, {y}); true"
        )

    def click(self):
        """Presses and releases the primary button of the shell's own pointer, where it is."""
        for state in ("PRESSED", "RELEASED"):
            self.evaluate(
                POINTER_SCRIPT
                + "global.numeriPointer.notify_button(GLib.get_monotonic_time(), Clutter.BUTTON_PRIMARY,"
                + f" Clutter.ButtonState.{state}); true"
            )
