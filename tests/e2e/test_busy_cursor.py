"""The busy cursor over the window while a request runs, shown although the program takes no input
and draws nothing meanwhile, and the window's own cursors again after it, on success and on
failure: the error box shows the normal arrow."""

import os
import unittest

from number_files import write_number_file
from numeri_program import extents
from numeri_test_case import NumeriTestCase
from x_tools import CursorWatch, cursor_at, xdotool

X_CURSOR_FONT_X = 0  # XC_X_cursor, which none of the program's windows shows
X_CURSOR_FONT_WATCH = 150  # XC_watch, the X server's own busy cursor
X_CURSOR_FONT_QUESTION_ARROW = 92  # XC_question_arrow, what "LEGGI" shows
# Read to its last record, a file of this many holes keeps a request busy for a good part of a
# second even on a fast machine, and takes no room on the disk.
LONG_FILE_BYTES = 2 * 1024**3
LONG_FILE_RECORDS = LONG_FILE_BYTES // 4


class BusyCursorTest(NumeriTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The X server's own cursors, as a program without a cursor theme shows them.
        cls.watch = cursor_at(2, 2, X_CURSOR_FONT_WATCH)
        cls.question_arrow = cursor_at(3, 3, X_CURSOR_FONT_QUESTION_ARROW)

    def setUp(self):
        write_number_file(self.session.path("ten.bin"), list(range(1, 11)))
        for name, extra_bytes in (("long.bin", b""), ("long-and-a-byte.bin", b"\x01")):
            with open(self.session.path(name), "wb") as file:
                file.truncate(LONG_FILE_BYTES)
                file.seek(LONG_FILE_BYTES)
                file.write(extra_bytes)
            self.addCleanup(os.remove, self.session.path(name))
        self.start(cwd=self.session.directory)

    def cursor_shown_at(self, x, y):
        """The cursor at (x, y) once the program has set the one it shows there. The pointer comes
        from the bare root window, so the cursor surely changes on the way in."""
        cursor_at(1, 1, X_CURSOR_FONT_X)
        with CursorWatch() as watch:
            xdotool("mousemove", x, y)
            self.program.settle()
        return watch.shown[-1]

    def cursor_over(self, control):
        x, y, width, height = self.program.extents(control)
        return self.cursor_shown_at(x + width // 2, y + height // 2)

    def test_a_request_shows_the_busy_cursor_and_the_normal_ones_after(self):
        arrow = self.cursor_over("Label3")
        rows = [
            # name, file name, position, shows the busy cursor on screen, box text
            ("long_success", "long.bin", str(LONG_FILE_RECORDS), True, None),
            ("long_failure", "long-and-a-byte.bin", str(LONG_FILE_RECORDS + 1), True, "Read beyond end of file."),
            ("quick_success", "ten.bin", "3", False, None),
            ("quick_failure", "missing.bin", "1", False, "File not found."),
        ]
        for name, file_name, position, long, box_text in rows:
            with self.row(name, file_name=file_name, position=position):
                self.program.type_into("Edit1", file_name)
                self.program.type_into("Edit4", position)
                before = self.cursor_over("Button1")
                self.assertEqual(before.digest, self.question_arrow.digest)
                with CursorWatch() as during:
                    xdotool("click", "1")
                    if box_text:
                        box = self.program.wait_for_error_box()
                        self.assertEqual(box.text, box_text)
                    else:
                        self.program.settle()
                shown = [cursor.digest for cursor in during.shown]
                if long:
                    self.assertIn(self.watch.digest, shown, during.shown)
                if box_text:
                    # The box and the window under it show their own cursors, not the busy one.
                    x, y, width, height = extents(box.accessible)
                    self.assertEqual(self.cursor_shown_at(x + width // 2, y + height // 4).digest, arrow.digest,
                                     "over the box")
                    self.assertEqual(self.cursor_over("Label3").digest, arrow.digest, "over the window under the box")
                    self.program.close_error_box(box)
                else:
                    self.assertEqual((shown or [before.digest])[-1], self.question_arrow.digest, "after the request")
                self.assertEqual(self.cursor_over("Label3").digest, arrow.digest, "over a label after")
                self.assertEqual(self.cursor_over("Button1").digest, self.question_arrow.digest, "over LEGGI after")


if __name__ == "__main__":
    unittest.main()
