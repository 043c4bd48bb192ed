"""What the window looks like and how the keyboard and the pointer meet it."""

import os

from desktop.numeri_program import BUTTONS, FIELDS, WINDOW_CAPTION, extents
from desktop.png_picture import read_rgba
from desktop.screen_image import ScreenImage
from desktop.wait_until import wait_until
from desktop.x_tools import cursor_at, cursor_digest, screenshot, xdotool

from number_files import write_number_file
from numeri_test_case import NumeriTestCase, main

AQUA, LIME, YELLOW = (0, 255, 255), (0, 255, 0), (255, 255, 0)
NAVY, RED, BLACK = (0, 0, 128), (255, 0, 0), (0, 0, 0)
# The roles' colours in Qt's default palette, which is what the tests' bare X server gets.
WINDOW_COLOUR, BUTTON_FACE = (255, 255, 255), (239, 239, 239)
X_CURSOR_FONT_QUESTION_ARROW = 92  # XC_question_arrow, the X server's own help cursor
TAB_ORDER = ["Edit1", "Edit2", "Edit3", "Button1", "Button2", "Edit4", "Edit1"]


class LookTest(NumeriTestCase):
    def setUp(self):
        write_number_file(self.session.path("ten.bin"), list(range(1, 11)))
        self.start(cwd=self.session.directory)

    def activate(self):
        """Gives the window the keyboard, as a window manager does with a newly mapped window."""
        xdotool("windowfocus", "--sync", self.program.x_window)
        self.program.settle()

    def test_the_window_starts_with_its_caption_empty_fields_and_the_keyboard_in_the_file_name(self):
        self.assertEqual(self.program.caption(), WINDOW_CAPTION)
        self.assertEqual(self.program.fields(), {name: "" for name in FIELDS})
        self.activate()
        self.assertEqual(self.program.focused_control(), "Edit1")
        xdotool("type", "--delay", "2", "typed")
        self.program.settle()
        self.assertEqual(self.program.fields(), {**{name: "" for name in FIELDS}, "Edit1": "typed"})

    def test_tab_moves_through_fields_and_buttons_in_the_stored_order(self):
        self.activate()
        self.assertEqual(self.program.focused_control(), TAB_ORDER[0])
        for control in TAB_ORDER[1:]:
            with self.row(f"tab_to_{control}"):
                self.program.key("Tab")
                wait_until(self.program.focused_control, f"the focus in {control}", lambda focused: focused == control)

    def test_enter_and_escape_in_a_field_start_and_end_nothing(self):
        self.program.type_into("Edit1", "ten.bin")
        self.program.type_into("Edit4", "1")
        for field in FIELDS:
            with self.row(field):
                self.program.click(field)
                self.assert_keys_start_nothing(["Return", "KP_Enter", "Escape"], ("", ""))

    def test_labels_and_fields_show_their_colours(self):
        self.program.type_into("Edit1", "ten.bin")
        self.program.type_into("Edit4", "1")
        self.program.press("Button1")
        picture = ScreenImage(screenshot(self.session.path("window.ppm")))
        rows = [
            # control, background, text colour
            ("Label7", LIME, BLACK),
            ("Label8", YELLOW, NAVY),
            ("Label1", AQUA, RED),
            ("Label4", AQUA, RED),
            ("Label2", AQUA, RED),
            ("Label3", AQUA, RED),
            *((field, WINDOW_COLOUR, RED) for field in FIELDS),
        ]
        for control, background, text in rows:
            with self.row(control, background=background, text=text):
                colours = picture.colours(self.program.extents(control))
                self.assertEqual(colours.most_common(1)[0][0], background, colours.most_common(5))
                self.assertGreater(colours[text], 20, f"pixels of the text colour; {colours.most_common(5)}")
        for button in BUTTONS:
            with self.row(button):
                colours = picture.colours(self.program.extents(button))
                self.assertGreater(colours[BLACK], 20, f"pixels of black text; {colours.most_common(5)}")
        with self.row("window_background"):
            x, y, width, height = extents(self.program.window)
            # Right of "<-- Esci" and below every field: only the window's own background.
            corner = picture.colours((x + 320, y + 240, width - 330, height - 250))
            self.assertEqual(list(corner), [BUTTON_FACE])

    def test_the_buttons_show_their_cursors(self):
        help_cursor = cursor_at(2, 2, X_CURSOR_FONT_QUESTION_ARROW)

        def cursor_over(control):
            x, y, width, height = self.program.extents(control)
            return cursor_at(x + width // 2, y + height // 2)

        arrow = cursor_over("Label1")
        with self.row("Button1_help_cursor"):
            shown = cursor_over("Button1")
            self.assertEqual(
                (shown.size, shown.hot_spot, shown.digest),
                (help_cursor.size, help_cursor.hot_spot, help_cursor.digest),
                shown,
            )
        with self.row("Button2_horizontal_split_cursor"):
            shown = cursor_over("Button2")
            width, height, pixels = read_rgba(os.environ["NUMERI_HSPLIT_PICTURE"])
            self.assertEqual((shown.size, shown.hot_spot), ((width, height), (16, 14)), shown)
            self.assertGreater(shown.black_pixels, 0, shown)
            self.assertGreater(shown.white_pixels, 0, shown)
            self.assertEqual(shown.digest, cursor_digest(pixels), "the cursor is not the program's own picture")
        with self.row("the_labels_keep_the_arrow"):
            shown = cursor_over("Label3")
            self.assertEqual(shown.digest, arrow.digest, shown)
            self.assertNotEqual(arrow.digest, help_cursor.digest)


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "no_window_manager": [LookTest],
    "openbox": [LookTest],
    "xfwm4": [LookTest],
}


if __name__ == "__main__":
    main()
