"""The fields as a person meets them: the result fields read off the screen, a file name of 50
characters typed, pasted and set through the accessibility bus, a path pasted with its line break,
a position of any length pasted, and files dragged from another program."""

import ctypes
import os
import urllib.parse

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from desktop.numeri_program import FIELDS, centre  # noqa: E402
from desktop.other_program import OtherProgram  # noqa: E402
from desktop.screen_image import ScreenImage  # noqa: E402
from desktop.screen_text import read_line  # noqa: E402
from desktop.x_tools import screenshot, xdotool  # noqa: E402

from number_files import write_number_file  # noqa: E402
from numeri_test_case import ARTIFACTS_DIRECTORY, NumeriTestCase, main  # noqa: E402

NUMBERS = [7, -1, 2147483647, 5, 0, 42, 1000000, -99, 5, -2147483648]
LAST = " (è l'ultimo)"
EMOJI = "😀"
SOURCE_PLACE = (700, 560)  # below and right of the window, on the 1024 x 768 screen


def map_spare_key_to(character):
    """Puts the character on a keycode that has no keysym, so that xdotool types it as it types any
    key of the keyboard. (For a character the keyboard lacks, xdotool maps a key for the moment of
    one press, which a program that reads the keyboard map later than the press then misses.)"""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    display = ctypes.c_void_p(xlib.XOpenDisplay(None))
    lowest, highest = ctypes.c_int(), ctypes.c_int()
    xlib.XDisplayKeycodes(display, ctypes.byref(lowest), ctypes.byref(highest))
    count = highest.value - lowest.value + 1
    per_code = ctypes.c_int()
    keysyms = xlib.XGetKeyboardMapping(display, ctypes.c_ubyte(lowest.value), count, ctypes.byref(per_code))
    spare = next(
        lowest.value + code
        for code in range(count)
        if not any(keysyms[code * per_code.value + k] for k in range(per_code.value))
    )
    xlib.XFree(keysyms)
    keysym = (ctypes.c_ulong * 1)(0x1000000 | ord(character))
    xlib.XChangeKeyboardMapping(display, spare, 1, keysym, 1)
    xlib.XCloseDisplay(display)


class FieldsTest(NumeriTestCase):
    def setUp(self):
        self.folder = self.session.directory
        write_number_file(self.path("ten.bin"), NUMBERS)
        # A count of nine digits from a file of 1 GiB that takes no room.
        with open(self.path("big.bin"), "wb") as big:
            big.truncate(4 * 268435458)
        self.start(cwd=self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def read(self, position=None):
        """Types the position, if given, presses "LEGGI" and returns the box that came up, or None."""
        if position is not None:
            self.program.type_into("Edit4", position)
        self.program.press("Button1")
        box = self.program.error_box()
        if box:
            self.program.close_error_box(box)
        return box

    def test_the_result_fields_show_their_numbers_from_the_start(self):
        rows = [
            # name, file, position, field, its text, the start the screen must show
            ("count_of_a_1_GiB_file", "big.bin", "1", "Edit2", "268435458", "268435"),
            ("smallest_number_beyond_the_end", "ten.bin", "11", "Edit3", "-2147483648" + LAST, "-2147483648"),
        ]
        for name, file_name, position, field, text, start in rows:
            with self.row(name, field=field):
                self.program.type_into("Edit1", file_name)
                self.assertIsNone(self.read(position))
                # The accessibility text is whole however the field scrolls, so it cannot see this
                # fault; only the screen shows which part a person reads.
                self.assertEqual(self.program.text(field), text)
                picture = ScreenImage(screenshot(self.session.path("screen.ppm")))
                x, y, width, height = self.program.extents(field)
                os.makedirs(ARTIFACTS_DIRECTORY, exist_ok=True)
                crop = os.path.join(ARTIFACTS_DIRECTORY, f"fields-{name}-{os.getpid()}.pgm")
                shown = read_line(picture, (x + 3, y + 3, width - 6, height - 6), crop)
                self.assertTrue(shown.startswith(start), f"{field} reads {shown!r} on the screen (picture {crop})")

    def test_a_name_of_50_characters_opens_its_file_however_it_is_entered(self):
        names = {
            "ending_in_an_emoji": "n" * 45 + ".bin" + EMOJI,
            "thirty_emoji_and_twenty_letters": EMOJI * 30 + "abcdefghijklmnop.bin",
        }
        for name in names.values():
            self.assertEqual(len(name), 50)
            write_number_file(self.path(name), NUMBERS[:4])

        map_spare_key_to(EMOJI)

        def typed(text):
            self.program.type_into("Edit1", text)

        def pasted(text):
            self.paste_into("Edit1", text)

        def set_through_accessibility(text):
            Atspi.EditableText.set_text_contents(self.program.controls["Edit1"], text)
            self.program.settle()

        for way in (typed, pasted, set_through_accessibility):
            for name, file_name in names.items():
                with self.row(f"{way.__name__}_{name}"):
                    way(file_name + "more")
                    self.assertEqual(self.program.text("Edit1"), file_name)
                    self.assertIsNone(self.read("4"))
                    self.assertEqual((self.program.text("Edit2"), self.program.text("Edit3")), ("4", "5"))

    def test_a_path_pasted_with_its_line_break_keeps_only_the_first_line(self):
        with OtherProgram(self.session, "clipboard", "ten.bin\n"):
            for field in FIELDS:
                with self.row(field):
                    x, y = centre(self.program.controls[field])
                    xdotool("mousemove", x, y, "click", "1", "key", "ctrl+a", "ctrl+v")
                    self.program.settle()
                    self.assertEqual(self.program.text(field), "ten.bin")
        with self.row("the_pasted_name_opens_the_file"):
            self.assertIsNone(self.read("3"))
            self.assertEqual(self.program.text("Edit3"), str(NUMBERS[2]))

    def test_a_position_of_any_length_goes_in_whole(self):
        rows = [
            # name, position pasted
            ("ninety_nine_thousand_nine_hundred_ninety_nine_spaces_then_7", " " * 99999 + "7"),
            ("a_hundred_thousand_zeros_then_7", "0" * 100000 + "7"),
        ]
        self.program.type_into("Edit1", "ten.bin")
        for name, position in rows:
            with self.row(name):
                self.program.type_into("Edit3", "before")
                self.paste_into("Edit4", position)
                self.assertIsNone(self.read())
                self.assertEqual(
                    (len(self.program.text("Edit4")), self.program.text("Edit3")), (len(position), str(NUMBERS[6]))
                )

    def drag_onto(self, field, urls):
        """Drags the URLs from another program onto the field; returns what the source heard."""
        with OtherProgram(self.session, "drag", *SOURCE_PLACE, *urls) as source:
            x, y = centre(self.program.controls[field])
            xdotool("mousemove", SOURCE_PLACE[0] + 40, SOURCE_PLACE[1] + 30, "mousedown", "1")
            # The drag reports each place the pointer moves to, and the field answers each in turn:
            # the second answer is to a place on the field, and the drop lands where it was.
            for answers, step in ((1, 0), (2, 1)):
                xdotool("mousemove", x + step, y)
                source.wait_for_answers(answers)
            xdotool("mouseup", "1")
            outcome = source.outcome()
            self.program.settle()
        return outcome

    def test_a_file_dragged_from_a_file_manager_gives_its_path(self):
        ten = self.path("ten.bin")
        rows = [
            # name, URLs dragged, Edit1 after, the drop's action as the file manager hears it
            ("local_file", ["file://" + ten], ten, "copy"),
            ("several_files", ["file://" + ten, "file://" + self.path("big.bin")], "typed.bin", "ignore"),
            ("remote_file", ["sftp://example.org/ten.bin"], "typed.bin", "ignore"),
        ]
        for name, urls, shown, action in rows:
            with self.row(name):
                self.program.type_into("Edit1", "typed.bin")
                outcome = self.drag_onto("Edit1", urls)
                self.assertEqual((self.program.text("Edit1"), outcome), (shown, action))
        with self.row("the_dropped_path_opens_the_file"):
            self.drag_onto("Edit1", ["file://" + ten])
            self.assertIsNone(self.read("1"))
            self.assertEqual(self.program.text("Edit3"), str(NUMBERS[0]))

    def test_a_dropped_file_whose_name_is_not_utf8_opens(self):
        folder = os.fsencode(self.folder) + b"/"
        # Fifty characters as the core counts them, each byte of the broken sequence one of them.
        fifty = folder + b"n" * (50 - len(folder) - 2) + b"\xe2\x82"
        rows = [
            # name, the file's name in bytes, the name dropped, what Edit1 shows
            ("latin_1_name", folder + b"caf\xe9.bin", folder + b"caf\xe9.bin", self.path("caf\ufffd.bin")),
            (
                "longer_name_cut_to_fifty_characters_as_the_core_counts",
                fifty,
                fifty + b".bin",
                os.fsdecode(fifty[:-2]) + "\ufffd\ufffd",
            ),
        ]
        for name, file_name, dropped, shown in rows:
            with self.row(name):
                write_number_file(file_name, NUMBERS[:3])
                self.program.type_into("Edit1", "typed.bin")
                self.assertEqual(self.drag_onto("Edit1", ["file://" + urllib.parse.quote(dropped)]), "copy")
                self.assertEqual(self.program.text("Edit1"), shown)
                self.assertIsNone(self.read("3"))
                self.assertEqual((self.program.text("Edit2"), self.program.text("Edit3")), ("3", str(NUMBERS[2])))


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "no_window_manager": [FieldsTest],
}


if __name__ == "__main__":
    main()
