"""Start-up: the program takes no command line, so none of Qt's own options changes anything, and
with no display to open the window on it says so in one line and exits with 1."""

import hashlib
import os
import shutil
import subprocess
import tempfile
import unittest

from desktop.numeri_program import ROLES, NumeriProgram
from desktop.screen_image import ScreenImage
from desktop.wait_until import TIMEOUT
from desktop.x_tools import screenshot, xdotool

from numeri_test_case import NumeriTestCase, main

# A picture for -qwindowicon, and a style sheet for -stylesheet: either would show if Qt took it.
RED_ICON_PNG = bytes.fromhex(
    "89504e470d0a1a0a0000000d49484452000000010000000108020000009077"
    "53de0000000c4944415408d763f8cfc000000301010018dd8db00000000049454e44ae426082"
)
BLUE_STYLE_SHEET = "* { background: blue; color: yellow; }\n"


class ProgramWithArguments(NumeriProgram):
    """The program started with a command line after its name."""

    def __init__(self, session, bells, arguments, **options):
        self.arguments = list(arguments)
        super().__init__(session, bells, **options)

    def _command(self):
        return super()._command() + self.arguments


def x_output(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True, timeout=TIMEOUT).stdout


class CommandLineTest(NumeriTestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(dir=self.session.directory)
        with open(os.path.join(self.folder, "red.png"), "wb") as icon:
            icon.write(RED_ICON_PNG)
        with open(os.path.join(self.folder, "blue.qss"), "w") as style_sheet:
            style_sheet.write(BLUE_STYLE_SHEET)
        # The pointer away from where the window opens, so that it takes no focus and shows no
        # blinking text cursor, and every run draws the same picture.
        xdotool("mousemove", self.session.screen_size[0] - 1, self.session.screen_size[1] - 1)

    def start_with(self, arguments, **options):
        self.program = ProgramWithArguments(self.session, self.bells, arguments, cwd=self.folder, **options)
        self.addCleanup(self.program.end)
        return self.program

    def face(self):
        """Everything of the window that one of Qt's options could change, as the desktop sees it."""
        window = self.program.x_window
        self.program.settle()
        geometry = dict(line.split("=") for line in x_output("xdotool", "getwindowgeometry", "--shell", window).split())
        x, y, width, height = (int(geometry[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))
        picture = ScreenImage(screenshot(os.path.join(self.folder, "screen.ppm")))
        pixels = bytes(
            channel
            for row in range(y, y + height)
            for column in range(x, x + width)
            for channel in picture.pixel(column, row)
        )
        return {
            "caption": self.program.caption(),
            "X window name": x_output("xdotool", "getwindowname", window).strip(),
            "X class": x_output("xprop", "-id", window, "WM_CLASS").strip(),
            "icon": hashlib.sha256(x_output("xprop", "-id", window, "_NET_WM_ICON").encode()).hexdigest(),
            "geometry": (x, y, width, height),
            "controls": {name: self.program.extents(name) for name in ROLES},
            "pixels": hashlib.sha256(pixels).hexdigest(),
        }

    def test_qts_own_options_change_nothing(self):
        self.start_with([])
        plain = self.face()
        self.program.end()
        icon, style_sheet = os.path.join(self.folder, "red.png"), os.path.join(self.folder, "blue.qss")
        rows = [
            # name, command line
            ("window_title", ["-qwindowtitle", "Altro"]),
            ("title", ["-title", "Altro"]),
            ("window_geometry", ["-qwindowgeometry", "200x100+5+5"]),
            ("geometry", ["-geometry", "200x100+5+5"]),
            ("right_to_left", ["-reverse"]),
            ("style", ["-style", "windows"]),
            ("style_sheet", ["-stylesheet", style_sheet]),
            ("window_icon", ["-qwindowicon", icon]),
            ("x_class_name", ["-name", "altro"]),
            ("another_display", ["-display", ":4711"]),
            ("another_display_plugin", ["-platform", "offscreen"]),
            ("all_at_once", ["-qwindowtitle", "Altro", "-geometry", "200x100+5+5", "-reverse"]),
            ("a_file_name", ["numbers.bin"]),
        ]
        for name, arguments in rows:
            with self.row(name, arguments=arguments):
                self.start_with(arguments)
                face = self.face()
                changed = {key: (plain[key], value) for key, value in face.items() if value != plain[key]}
                self.assertEqual(changed, {}, "what changed: (without, with the arguments)")
                self.program.end()

    def test_the_title_still_comes_from_the_program_file(self):
        program = shutil.copy(os.environ["NUMERI_PROGRAM"], os.path.join(self.folder, "NUMERI.EXE"))
        self.start_with(["-qwindowtitle", "Altro"], program=program)
        self.program.type_into("Edit1", "missing.bin")
        self.program.type_into("Edit4", "1")
        self.program.press("Button1")
        box = self.program.wait_for_error_box()
        self.assertEqual((box.title, box.text), ("Numeri", "File not found."))
        self.program.close_error_box(box)


class NoDisplayTest(unittest.TestCase):
    def test_without_a_display_the_program_says_so_in_one_line_and_exits_with_1(self):
        runtime = tempfile.mkdtemp(prefix="numeri-e2e-runtime-")
        self.addCleanup(shutil.rmtree, runtime, ignore_errors=True)
        bare = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": runtime,
            "XDG_RUNTIME_DIR": runtime,
            "LANG": "C.UTF-8",
        }
        rows = [
            # name, environment besides the bare one
            ("nothing_to_open_on", {}),
            ("display_of_no_x_server", {"DISPLAY": ":4711"}),
            ("wayland_display_where_no_compositor_listens", {"WAYLAND_DISPLAY": "wayland-none"}),
            ("wayland_session_without_a_compositor", {"XDG_SESSION_TYPE": "wayland"}),
            ("x_plugin_named_without_x", {"QT_QPA_PLATFORM": "xcb"}),
            ("wayland_plugin_named_without_a_compositor", {"QT_QPA_PLATFORM": "wayland"}),
            ("every_plugin_named_fails", {"QT_QPA_PLATFORM": "wayland;xcb", "DISPLAY": ":4711"}),
        ]
        for name, environment in rows:
            with self.subTest(name, environment=environment):
                ran = subprocess.run(
                    [os.environ["NUMERI_PROGRAM"]],
                    env={**bare, **environment},
                    stdin=subprocess.DEVNULL,
                    capture_output=True,
                    text=True,
                    timeout=20,
                )
                self.assertEqual(ran.returncode, 1, ran.stderr)
                self.assertEqual(ran.stdout, "")
                lines = ran.stderr.splitlines()
                self.assertEqual(len(lines), 1, ran.stderr)
                self.assertIn("no display", lines[0])


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "no_window_manager": [CommandLineTest, NoDisplayTest],
}


if __name__ == "__main__":
    main()
