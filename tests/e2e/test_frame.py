"""The frames a window manager draws: the window's place and size are those of its outer frame,
441 x 300 at (214, 221), whatever frame it is, and the error box is framed as a dialog, with its
title whole and no button but a close button, as the window manager, the X server and the screen
tell them. Without a window manager nothing draws a frame, and the window keeps the client area a
classic frame would leave."""

import os
import subprocess
import unittest

from desktop.numeri_program import ROLES, extents, wait_until
from desktop.screen_image import ScreenImage
from desktop.title_bar import read_title_bar
from desktop.x_tools import (
    TIMEOUT,
    WindowSizesWatch,
    outer_frame,
    outer_window,
    screenshot,
    window_property,
    xdotool,
)

from numeri_test_case import ARTIFACTS_DIRECTORY, NumeriTestCase

STORED_OUTER_FRAME = (214, 221, 441, 300)
CLIENT_AREA_WITHOUT_A_FRAME = (214, 221, 433, 273)
# The lowest control, "<-- Esci", ends this far down the client area.
LOWEST_CONTROL_BOTTOM = 265
DEFAULT_THEME, THICK_THEME = "Clearlooks", "Clearlooks-3.4"
MINIMISE_AND_MAXIMISE = {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}


class FrameTest(NumeriTestCase):
    def frame_extents(self, window=None):
        """Left, right, top and bottom of the frame, as the window manager publishes them."""
        published = wait_until(
            lambda: window_property(window or self.program.x_window, "_NET_FRAME_EXTENTS"),
            "the window manager's frame extents",
        )
        return tuple(map(int, published))

    def show_error_box(self):
        """Reads a missing file, pressing "LEGGI" from the keyboard, as a person who knows the tab order does."""
        self.program.type_into("Edit4", "1")
        self.program.type_into("Edit1", "missing.bin")
        self.program.key("Tab", "Tab", "Tab", "Return")
        box = self.program.wait_for_error_box()
        return box, self.program.box_x_window(box)

    def thicken_openbox_captions(self):
        """Openbox's captions in a 22-point face, thicker than mutter's 37 pixels, until the test ends."""
        config = self.session.path("home", ".config", "openbox", "rc.xml")
        os.makedirs(os.path.dirname(config), exist_ok=True)
        faces = "".join(
            f'<font place="{place}"><name>sans</name><size>22</size></font>'
            for place in ("ActiveWindow", "InactiveWindow")
        )
        with open(config, "w") as file:
            file.write(
                '<?xml version="1.0"?>\n<openbox_config xmlns="http://openbox.org/3.4/rc">'
                f"<theme><name>{THICK_THEME}</name>{faces}</theme></openbox_config>\n"
            )
        self.reconfigure_openbox(THICK_THEME)
        self.addCleanup(self.reconfigure_openbox, DEFAULT_THEME)
        self.addCleanup(os.remove, config)

    def reconfigure_openbox(self, theme):
        subprocess.run(["openbox", "--reconfigure"], env=self.session.env, check=True, timeout=TIMEOUT)
        # Openbox names the theme it has taken on the root once it has read its settings again.
        wait_until(lambda: window_property("root", "_OB_THEME") == [f'"{theme}"'], f"openbox to take {theme}")

    def test_the_outer_frame_has_the_stored_place_and_size_and_every_control_shows_whole(self):
        rows = [
            # name, whether the captions are too thick for the stored height
            ("the_frame_as_it_comes", False),
        ]
        if self.session.window_manager == "openbox":
            rows.append(("a_caption_too_thick_grows_the_window_rather_than_cut_a_control", True))
        for name, thick in rows:
            with self.row(name):
                if thick:
                    self.thicken_openbox_captions()
                with WindowSizesWatch() as sizes:
                    self.start()
                    outer = outer_frame(self.program.x_window)
                # Sized before it was mapped, the window is never seen at another size.
                self.assertEqual(sizes.shown.get(outer_window(self.program.x_window)), [outer[2:]])
                if self.session.window_manager:
                    left, right, top, bottom = self.frame_extents()
                    x, y, width, height = STORED_OUTER_FRAME
                    height = max(height, top + LOWEST_CONTROL_BOTTOM + bottom)
                    self.assertEqual(outer, (x, y, width, height), f"frame {left, right, top, bottom}")
                    client = (x + left, y + top, width - left - right, height - top - bottom)
                else:
                    self.assertEqual(outer, CLIENT_AREA_WITHOUT_A_FRAME)
                    client = CLIENT_AREA_WITHOUT_A_FRAME
                self.assertEqual(extents(self.program.window), client)
                x, y, width, height = client
                for control in ROLES:
                    left, top, control_width, control_height = self.program.extents(control)
                    self.assertTrue(
                        x <= left
                        and left + control_width <= x + width
                        and y <= top
                        and top + control_height <= y + height,
                        f"{control} at {left, top, control_width, control_height} " f"outside the client area {client}",
                    )
                # The next row starts afresh: this program ended, the captions as they were.
                self.doCleanups()

    def test_the_error_box_has_its_title_whole_and_a_close_button_alone(self):
        if not self.session.window_manager:
            self.skipTest("without a window manager nothing frames the box")
        self.start(cwd=self.session.directory)
        rows = [
            # name, keys that close the box (none: its close button)
            ("escape", "Escape"),
            ("enter", "Return"),
            ("close_button", None),
        ]
        for name, keys in rows:
            with self.row(name):
                box, window = self.show_error_box()
                left, right, top, bottom = self.frame_extents(window)
                x, y, width, _ = outer_frame(window)
                # Where the box's parts are told to a screen reader, and where a click finds them.
                self.assertEqual(extents(box.accessible)[:2], (x + left, y + top), "the box's place as Qt knows it")
                # The title bar is whatever stands above the box's icon, text and button.
                content_top = self.program.box_content_top(box)
                title_bar_height = top + content_top - extents(box.accessible)[1]
                picture = ScreenImage(screenshot(self.session.path("box.ppm")))
                title_bar = read_title_bar(
                    picture,
                    (x + left, y, width - left - right, title_bar_height),
                    f"{ARTIFACTS_DIRECTORY}/box-title-{self.session.window_manager}.pgm",
                )
                self.assertEqual(title_bar.title, box.title, f"frame {left, right, top, bottom}")
                if top > bottom:
                    # The window manager draws a caption, with the buttons it offers: neither of these.
                    offered = set(window_property(window, "_NET_WM_ALLOWED_ACTIONS"))
                    self.assertEqual(offered & MINIMISE_AND_MAXIMISE, set())
                else:
                    # It draws a border at most: the title bar on the screen is the box's own.
                    self.assertEqual(len(title_bar.buttons), 1, f"buttons right of the title at {title_bar.buttons}")

                if keys:
                    self.program.wait_for_keyboard(window, "the box to have the keyboard")
                    self.program.key(keys)
                else:
                    # Whoever draws the title bar, its rightmost button is the close button.
                    close_left, close_right = title_bar.buttons[-1]
                    xdotool("mousemove", (close_left + close_right) // 2, title_bar.middle, "click", "1")
                self.program.wait_for_no_box()
                wait_until(self.program.window_active, "the window to get the activation back")
                self.assertIsNone(self.program.process.poll(), "the program ended")


if __name__ == "__main__":
    unittest.main()
