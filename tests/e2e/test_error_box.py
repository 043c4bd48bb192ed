"""The error box as a person meets it: it comes up also when every descriptor is taken, a box for a
long text fits the screen with its button in reach and its text whole for a screen reader and for
copying, and boxes one after another leave no memory behind."""

import os
import random
import resource

from desktop.numeri_program import Atspi, has_state
from desktop.other_program import clipboard_text
from desktop.wait_until import wait_until
from desktop.x_tools import published_frame, xdotool

from number_files import write_number_file
from numeri_test_case import NumeriTestCase, main

NUMBERS = [7, -1, 2147483647, -2147483648, 0, 42, 1000000, -99, 5, 123456789]


def lowest_free_descriptor(pid):
    taken = {int(descriptor) for descriptor in os.listdir(f"/proc/{pid}/fd")}
    return next(descriptor for descriptor in range(len(taken) + 1) if descriptor not in taken)


def anonymous_memory_kib(pid):
    """The process's resident memory that no file backs, as the kernel counts it."""
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            if line.startswith("Anonymous:"):
                return int(line.split()[1])
    raise AssertionError("no Anonymous line in smaps_rollup")


class ErrorBoxTest(NumeriTestCase):
    def setUp(self):
        write_number_file(self.session.path("ten.bin"), NUMBERS)
        self.start(cwd=self.session.directory)

    def test_a_box_comes_up_with_every_descriptor_taken_and_the_window_reads_once_they_are_free(self):
        pid = self.program.process.pid
        self.program.type_into("Edit1", "ten.bin")
        self.program.type_into("Edit4", "1")
        soft, hard = resource.prlimit(pid, resource.RLIMIT_NOFILE)
        resource.prlimit(pid, resource.RLIMIT_NOFILE, (lowest_free_descriptor(pid), hard))
        try:
            # A second box while descriptors are still short: the first gave back what it used.
            for attempt in ("first", "second"):
                with self.row(f"{attempt}_box"):
                    self.assertEqual(self.program.press("Button1"), 0)
                    box = self.program.wait_for_error_box()
                    self.assertEqual(box.text, "Too many open files.")
                    self.program.close_error_box(box)
        finally:
            resource.prlimit(pid, resource.RLIMIT_NOFILE, (soft, hard))
        with self.row("the_window_reads_once_descriptors_are_free"):
            self.assertEqual(self.program.press("Button1"), 1)
            self.assertEqual((self.program.text("Edit2"), self.program.text("Edit3")), ("10", "7"))

    def test_a_box_fits_the_screen_with_its_button_in_reach_and_its_text_whole(self):
        letters = "abcdefghijklmnopqrstuvwxyzèéàòù ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 $+-"
        rows = [
            ("short_text", "x"),
            # Words broken by spaces: wrapped into some 8,000 pixels of lines, shown whole.
            ("long_random_text", "".join(random.Random(17).choices(letters, k=32767))),
        ]
        screen_width, screen_height = self.session.screen_size
        self.program.type_into("Edit1", "ten.bin")
        for name, position in rows:
            with self.row(name):
                self.paste_into("Edit4", position)
                self.program.press("Button1")
                box = self.program.wait_for_error_box()
                text = f"'{position}' is not a valid integer value."
                self.assertEqual(box.text, text, "the box's text for a screen reader")
                left, top, width, height = published_frame(self.program.box_x_window(box))
                self.assertTrue(
                    left >= 0 and top >= 0 and left + width <= screen_width and top + height <= screen_height,
                    f"the box at {left},{top} {width}x{height} on a {screen_width}x{screen_height} screen",
                )
                self.program.key("ctrl+c")
                self.assertEqual(clipboard_text(self.session), text, "the box's text copied")
                # Clicked where the box shows it, the button closes the box.
                self.program.close_error_box(box)

    def test_boxes_one_after_another_leave_no_memory_behind(self):
        pid = self.program.process.pid
        self.program.type_into("Edit1", "missing.bin")
        # Once clicked, LEGGI has the focus, and gets it back after each box: Space presses it, and
        # Enter the box's OK.
        self.program.click("Button1")
        self.program.close_error_box(self.program.wait_for_error_box())

        def one_box():
            self.program.wait_for_keyboard(self.program.x_window, "the window to have the keyboard")
            wait_until(lambda: has_state(self.program.controls["Button1"], Atspi.StateType.FOCUSED), "LEGGI's focus")
            xdotool("key", "space")
            box = self.program.wait_for_error_box()
            self.program.wait_for_keyboard(self.program.box_x_window(box), "the box to have the keyboard")
            xdotool("key", "Return")
            self.program.wait_for_no_box()
            return box.text

        # The first boxes use up what the heap had free from the start, so a leak shows only later.
        for _ in range(100):
            one_box()
        before = anonymous_memory_kib(pid)
        texts = {one_box() for _ in range(400)}
        growth = anonymous_memory_kib(pid) - before
        self.assertEqual(texts, {"File not found."})
        # A box used to leave 1.7 KiB behind; 128 KiB over 400 boxes leaves room for the heap's own
        # steps.
        self.assertLess(growth, 128, "KiB of anonymous memory gained over 400 boxes")


# The desktops the suite runs under, and what of it runs under each: under most window managers,
# without the 500 boxes one after another, to keep the whole run short.
BOXES_OVER_THE_WINDOW = [
    ErrorBoxTest.test_a_box_comes_up_with_every_descriptor_taken_and_the_window_reads_once_they_are_free,
    ErrorBoxTest.test_a_box_fits_the_screen_with_its_button_in_reach_and_its_text_whole,
]
DESKTOPS = {
    "no_window_manager": [ErrorBoxTest],
    "openbox": [ErrorBoxTest],
    "xfwm4": BOXES_OVER_THE_WINDOW,
    "kwin_x11": BOXES_OVER_THE_WINDOW,
    "mutter": BOXES_OVER_THE_WINDOW,
    "fluxbox": BOXES_OVER_THE_WINDOW,
}


if __name__ == "__main__":
    main()
