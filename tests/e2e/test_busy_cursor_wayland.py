"""The busy cursor on a Wayland desktop, GNOME Shell's: while a request runs, the compositor's own
screenshot shows the wait cursor where the pointer is, and the cursor of the control under it
before and after. The pointer is a device of the shell's own, as the shell takes no input made up
by another client."""

import hashlib
import os
import unittest

from desktop.gnome_shell import GnomeShell
from desktop.numeri_program import extents, wait_until
from desktop.png_picture import read_rgba
from desktop.wayland_program import WaylandProgram
from desktop.wayland_session import WaylandSession

from number_files import write_number_file
from numeri_test_case import NumeriTestCase
from test_busy_cursor import ReadLease
from test_frame import wait_for_value

# The square around the pointer that holds any cursor's picture, whatever its hot spot.
CURSOR_REACH = 32

POINTER_SCRIPT = """
const Clutter = imports.gi.Clutter;
const GLib = imports.gi.GLib;
if (!global.numeriPointer)
    global.numeriPointer = Clutter.get_default_backend().get_default_seat()
        .create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
"""


class CursorScreenshots(GnomeShell):
    """The shell's screenshots of the whole screen, with the cursor or without it, and a pointer."""

    def screenshot_with_cursor(self, folder, cursor):
        path = os.path.join(folder, f"screen-{'with' if cursor else 'without'}-cursor.png")
        self._call(
            "/org/gnome/Shell/Screenshot",
            "org.gnome.Shell.Screenshot.Screenshot",
            "true" if cursor else "false",
            "false",
            path,
        )
        return read_rgba(path)

    def move_pointer(self, x, y):
        self.evaluate(
            POINTER_SCRIPT + f"global.numeriPointer.notify_absolute_motion(GLib.get_monotonic_time(), {x}, {y}); true"
        )

    def press_pointer(self):
        for state in ("PRESSED", "RELEASED"):
            self.evaluate(
                POINTER_SCRIPT
                + "global.numeriPointer.notify_button(GLib.get_monotonic_time(), Clutter.BUTTON_PRIMARY,"
                + f" Clutter.ButtonState.{state}); true"
            )


class GnomeShellSession(WaylandSession):
    def __init__(self):
        super().__init__(screen_size=(640, 480), compositor="gnome_shell")
        self.compositor = CursorScreenshots(self)


class BusyCursorWaylandTest(NumeriTestCase):
    session_type = GnomeShellSession

    @classmethod
    def setUpClass(cls):
        cls.session = cls.session_type().__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.session.__exit__(None, None, None)

    def start(self):
        self.program = WaylandProgram(self.session, cwd=self.session.directory)
        self.addCleanup(self.program.end)

    def on_screen(self, control):
        """The middle of the control where the shell shows it: the window's place on the screen,
        the frame Qt draws around it, and the control's place in the window."""
        title = self.program.window.get_name()
        window = wait_until(lambda: self.session.windows().get(title), f"{title!r} on the screen")
        frame_x, frame_y, frame_width, frame_height = window.frame
        window_x, window_y, width, height = extents(self.program.window)
        side = (frame_width - width) // 2
        top = frame_height - height - side
        x, y, control_width, control_height = self.program.extents(control)
        return frame_x + side + x - window_x + control_width // 2, frame_y + top + y - window_y + control_height // 2

    def cursor_picture(self, x, y):
        """A digest of the cursor's pixels around (x, y), where the screen with the cursor differs
        from it without; none while no cursor shows there."""
        folder = self.session.directory
        width, _, with_cursor = self.session.compositor.screenshot_with_cursor(folder, True)
        _, _, without_cursor = self.session.compositor.screenshot_with_cursor(folder, False)
        picture = []
        for row in range(y - CURSOR_REACH, y + CURSOR_REACH):
            for column in range(x - CURSOR_REACH, x + CURSOR_REACH):
                shown, under = with_cursor[row * width + column], without_cursor[row * width + column]
                picture.append(shown if shown != under else None)
        return hashlib.sha1(repr(picture).encode()).hexdigest()[:12] if any(picture) else None

    def pointer_moved_in(self, x, y):
        """Moves the pointer in from outside the window to (x, y); the cursor then shown there. The
        shell tells a window that comes up under the pointer, or is not yet up, with no event serial,
        and Qt sets no cursor without one."""
        self.session.compositor.move_pointer(1, 1)
        self.session.compositor.move_pointer(x, y)
        return self.cursor_picture(x, y)

    def test_a_slow_request_shows_the_wait_cursor(self):
        write_number_file(self.session.path("ten.bin"), list(range(1, 11)))
        self.start()
        self.program.type_into("Edit1", "ten.bin")
        self.program.type_into("Edit4", "10")
        x, y = self.on_screen("Button1")
        before = wait_until(lambda: self.pointer_moved_in(x, y), "a cursor over LEGGI")
        with ReadLease(self.session.path("ten.bin")) as lease:
            self.session.compositor.press_pointer()
            lease.wait_until_wanted()
            # The shell draws what the program sent it at its next picture.
            during = wait_for_value(lambda: self.cursor_picture(x, y), False, lambda cursor: cursor in (before, None))
            lease.let_go()
        wait_until(lambda: self.program.text("Edit3"), "the number read")
        after = wait_for_value(lambda: self.cursor_picture(x, y), before)
        self.assertIsNotNone(during, "no cursor on the screen during the request")
        self.assertNotEqual(during, before, "the cursor over LEGGI during the request")
        self.assertEqual(after, before, "the cursor over LEGGI after the request")


if __name__ == "__main__":
    unittest.main()
