"""The frames a window manager draws: the window's place and size are those of its outer frame,
441 x 300 at (214, 221), whatever frame it is, shown without waiting on the window manager; the
error box is the desktop's own modal dialog over the window, its title bar drawn by the window
manager with the title whole, asking for no minimise or maximise; as the window manager, the X
server and the screen tell them. Without a window manager nothing draws a frame, and the window
keeps the client area a classic frame would leave."""

import subprocess

from desktop import openbox
from desktop.numeri_program import ROLES, extents
from desktop.screen_image import ScreenImage
from desktop.title_bar import read_title_bar
from desktop.wait_until import TIMEOUT, wait_until
from desktop.x_tools import (
    WindowSizesWatch,
    framed,
    outer_window,
    published_frame,
    screenshot,
    window_geometry,
    window_property,
    xdotool,
)

from numeri_test_case import ARTIFACTS_DIRECTORY, NumeriTestCase, main

STORED_OUTER_FRAME = (214, 221, 441, 300)
CLIENT_AREA_WITHOUT_A_FRAME = (214, 221, 433, 273)
# The lowest control, "<-- Esci", ends this far down the client area.
LOWEST_CONTROL_BOTTOM = 265
THICK_THEME = "Clearlooks-3.4"
MINIMISE = {"_NET_WM_ACTION_MINIMIZE"}
MAXIMISE = {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}
# _MOTIF_WM_HINTS: the flag that says its functions are given; among the functions, "all but
# those that follow", minimise and maximise.
MOTIF_FUNCTIONS_GIVEN, MOTIF_ALL_BUT, MOTIF_MINIMISE, MOTIF_MAXIMISE = 0x1, 0x1, 0x8, 0x10
# Far more than a window manager takes to map a window it is asked to map, even on a loaded
# machine, and far less than a wait on one that leaves the frame request unanswered.
MADE_TO_MAPPED_SECONDS = 1.0


class FrameTest(NumeriTestCase):
    def frame_extents(self, window=None):
        """Left, right, top and bottom of the frame, as the window manager publishes them."""
        published = wait_until(
            lambda: window_property(window or self.program.x_window, "_NET_FRAME_EXTENTS"),
            "the window manager's frame extents",
        )
        return tuple(map(int, published))

    def visible_frame(self, window):
        """The window's outer frame as the window manager tells it, once it has published one."""
        self.frame_extents(window)
        return published_frame(window)

    def show_error_box(self):
        """Reads a missing file, pressing "LEGGI" from the keyboard, as a person who knows the tab order does."""
        self.program.type_into("Edit4", "1")
        self.program.type_into("Edit1", "missing.bin")
        self.program.key("Tab", "Tab", "Tab", "Return")
        box = self.program.wait_for_error_box()
        return box, self.program.box_x_window(box)

    def thicken_openbox_captions(self):
        """Openbox's captions in a 22-point face, thicker than mutter's 37 pixels, until the test ends."""
        self.reconfigure_openbox(THICK_THEME, 22)
        self.addCleanup(self.reconfigure_openbox, openbox.THEME, openbox.CAPTION_POINTS)

    def reconfigure_openbox(self, theme, caption_points):
        with open(self.session.path("home", openbox.RC_PATH), "w") as file:
            file.write(openbox.rc_xml(theme, caption_points))
        subprocess.run(["openbox", "--reconfigure"], env=self.session.env, check=True, timeout=TIMEOUT)
        # Openbox names the theme it has taken on the root once it has read its settings again.
        wait_until(
            lambda: window_property("root", "_OB_THEME"),
            f"openbox to take {theme}",
            lambda named: named == [f'"{theme}"'],
        )

    def test_the_outer_frame_has_the_stored_place_and_size_and_every_control_shows_whole(self):
        rows = [
            # name, whether the captions are too thick for the stored height
            ("the_frame_as_it_comes", False),
        ]
        if isinstance(self.session.desktop, openbox.Openbox):
            rows.append(("a_caption_too_thick_grows_the_window_rather_than_cut_a_control", True))
        for name, thick in rows:
            with self.row(name):
                if thick:
                    self.thicken_openbox_captions()
                with WindowSizesWatch() as sizes:
                    self.start()
                    window = int(self.program.x_window)
                    if self.session.desktop.draws_decorations:
                        frame = self.frame_extents()
                        left, right, top, bottom = frame
                        x, y, width, height = STORED_OUTER_FRAME
                        expected = (x, y, width, max(height, top + LOWEST_CONTROL_BOTTOM + bottom))
                        # A window manager that did not answer in time has the window framed again.
                        outer = wait_until(
                            lambda: self.visible_frame(window), "the frame", lambda seen: seen == expected
                        )
                    else:
                        frame, expected = (0, 0, 0, 0), CLIENT_AREA_WITHOUT_A_FRAME
                        outer = wait_until(lambda: window_geometry(window), "the window", lambda seen: seen == expected)
                    frame_window = outer_window(window)
                # Shown without waiting on the window manager.
                made_to_mapped = sizes.mapped[frame_window] - sizes.created[window]
                self.assertLess(made_to_mapped, MADE_TO_MAPPED_SECONDS, "seconds from made to mapped")
                self.assertEqual(outer, expected, f"frame {frame}")
                # A frame no taller than the client area has no caption around the window yet: the
                # window manager mapped it before sizing it (kwin at a pixel, mutter under load at
                # the client area's size).
                shown = [
                    size
                    for size in sizes.shown.get(frame_window, [])
                    if not self.session.desktop.draws_decorations or size[1] > CLIENT_AREA_WITHOUT_A_FRAME[3]
                ]
                # Sized before it was mapped, or, where the window manager did not answer in
                # time, once after.
                self.assertTrue(1 <= len(shown) <= 2, f"shown at {shown}")
                client = framed(outer, tuple(-side for side in frame))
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

    def test_the_error_box_is_the_desktops_modal_dialog_over_the_window_with_its_title_whole(self):
        if not self.session.desktop.draws_decorations:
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
                x, y, width, height = self.visible_frame(window)
                # Where the box's parts are told to a screen reader, and where a click finds them.
                self.assertEqual(extents(box.accessible)[:2], (x + left, y + top), "the box's place as Qt knows it")
                # Over the window: its middle within the window's frame.
                main_x, main_y, main_width, main_height = self.visible_frame(self.program.x_window)
                over = (
                    main_x <= x + width // 2 < main_x + main_width and main_y <= y + height // 2 < main_y + main_height
                )
                self.assertEqual(
                    over,
                    self.session.desktop.places_dialogs_over_their_windows,
                    f"the box at {x, y, width, height}, the window at {main_x, main_y, main_width, main_height}",
                )
                # The window manager draws a caption above the box, as on its other dialogs.
                self.assertGreater(top, bottom, f"no caption in the box's frame {left, right, top, bottom}")
                # The title bar is whatever stands above the box's icon, text and button.
                content_top = self.program.box_content_top(box)
                title_bar_height = top + content_top - extents(box.accessible)[1]
                # A window manager may draw the caption again once it has laid the box out.
                title_bar = wait_until(
                    lambda: read_title_bar(
                        ScreenImage(screenshot(self.session.path("box.ppm"))),
                        (x + left, y, width - left - right, title_bar_height),
                        f"{ARTIFACTS_DIRECTORY}/box-title-{self.session.desktop.name}.pgm",
                    ),
                    "the box's title in its title bar",
                    lambda bar: bar.title == box.title,
                )
                self.assertEqual(title_bar.title, box.title, f"frame {left, right, top, bottom}")
                # The box asks for neither minimise nor maximise; what the window manager offers
                # it is then the window manager's policy.
                flags, functions = (int(value, 0) for value in window_property(window, "_MOTIF_WM_HINTS")[:2])
                self.assertTrue(
                    flags & MOTIF_FUNCTIONS_GIVEN and not functions & (MOTIF_ALL_BUT | MOTIF_MINIMISE | MOTIF_MAXIMISE),
                    f"Motif hints {flags:#x}, functions {functions:#x}",
                )
                minimising = self.session.desktop.offers_to_minimise_dialogs
                if minimising is not None:
                    offered = set(window_property(window, "_NET_WM_ALLOWED_ACTIONS"))
                    self.assertEqual(offered & MAXIMISE, set())
                    self.assertEqual(offered & MINIMISE, MINIMISE if minimising else set())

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

    def test_a_click_on_the_window_while_the_box_is_up_leaves_the_box_on_top_with_the_keyboard(self):
        if not self.session.desktop.draws_decorations:
            self.skipTest("without a window manager nothing raises or activates a window")
        self.start(cwd=self.session.directory)
        box, window = self.show_error_box()
        self.program.wait_for_keyboard(window, "the box to have the keyboard")
        # On the window's caption, which takes no input of the program's.
        self.program.click("Label7")
        # A window manager that focuses on click holds the click until it has done so, and only
        # then lets the program have it.
        self.program.settle()
        # A window manager can activate the window clicked first; the program then asks it to
        # activate the box, and it does so once it has read that request.
        active = wait_until(
            lambda: int(window_property("root", "_NET_ACTIVE_WINDOW")[0], 0),
            "the box active",
            lambda seen: seen == window,
        )
        self.assertEqual(active, window, "the active window")
        self.program.wait_for_keyboard(window, "the box to keep the keyboard")
        stacking = wait_until(
            lambda: [int(client, 0) for client in window_property("root", "_NET_CLIENT_LIST_STACKING")],
            "the box above the window",
            lambda clients: clients.index(window) > clients.index(int(self.program.x_window)),
        )
        self.assertGreater(stacking.index(window), stacking.index(int(self.program.x_window)), "box below the window")
        self.program.key("Escape")
        self.program.wait_for_no_box()


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "no_window_manager": [FrameTest],
    "openbox": [FrameTest],
    "xfwm4": [FrameTest],
    "kwin_x11": [FrameTest],
    "mutter": [FrameTest],
    "fluxbox": [FrameTest],
    "awesome": [FrameTest],
}


if __name__ == "__main__":
    main()
