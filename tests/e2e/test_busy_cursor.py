"""The busy cursor over the window while a request runs, shown although the program takes no input
and draws nothing meanwhile, and the window's own cursors again after it, on success and on
failure: the error box shows the normal arrow."""

import fcntl
import os
import signal
from contextlib import nullcontext

from desktop.numeri_program import extents
from desktop.wait_until import TIMEOUT
from desktop.x_tools import CursorWatch, cursor_at, xdotool

from number_files import write_number_file
from numeri_test_case import NumeriTestCase, main

X_CURSOR_FONT_X = 0  # XC_X_cursor, which none of the program's windows shows
X_CURSOR_FONT_WATCH = 150  # XC_watch, the X server's own busy cursor
X_CURSOR_FONT_QUESTION_ARROW = 92  # XC_question_arrow, what "LEGGI" shows


class ReadLease:
    """A read lease of the test's own on a file, for as long as the context lasts or until it is let
    go. The program opens the file for writing, and that open waits until the lease is let go: so a
    request lasts as long as the test wants, however quickly the program reads."""

    def __init__(self, path):
        self._path = path

    def __enter__(self):
        # The kernel asks for the lease back with SIGIO, which would end this process; kept blocked,
        # it waits to be taken with sigtimedwait.
        signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGIO})
        self._descriptor = os.open(self._path, os.O_RDONLY | os.O_CLOEXEC)
        fcntl.fcntl(self._descriptor, fcntl.F_SETLEASE, fcntl.F_RDLCK)
        return self

    def wait_until_wanted(self):
        """Waits until a program's open of the file is waiting for the lease."""
        if signal.sigtimedwait({signal.SIGIO}, TIMEOUT) is None:
            raise AssertionError(f"nothing opened {self._path} for writing")

    def let_go(self):
        if self._descriptor is not None:
            fcntl.fcntl(self._descriptor, fcntl.F_SETLEASE, fcntl.F_UNLCK)
            os.close(self._descriptor)
            self._descriptor = None

    def __exit__(self, *exception):
        self.let_go()
        signal.pthread_sigmask(signal.SIG_UNBLOCK, {signal.SIGIO})


class BusyCursorTest(NumeriTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The X server's own cursors, as a program without a cursor theme shows them.
        cls.watch = cursor_at(2, 2, X_CURSOR_FONT_WATCH)
        cls.question_arrow = cursor_at(3, 3, X_CURSOR_FONT_QUESTION_ARROW)

    def setUp(self):
        write_number_file(self.session.path("ten.bin"), list(range(1, 11)))
        write_number_file(self.session.path("ten-and-a-byte.bin"), list(range(1, 11)), b"\x01")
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
            # name, file name, position, held by a lease until the busy cursor shows, box text
            ("long_success", "ten.bin", "10", True, None),
            ("long_failure", "ten-and-a-byte.bin", "11", True, "Read beyond end of file."),
            ("quick_success", "ten.bin", "3", False, None),
            ("quick_failure", "missing.bin", "1", False, "File not found."),
        ]
        for name, file_name, position, long, box_text in rows:
            with self.row(name, file_name=file_name, position=position):
                self.program.type_into("Edit1", file_name)
                self.program.type_into("Edit4", position)
                before = self.cursor_over("Button1")
                self.assertEqual(before.digest, self.question_arrow.digest)
                lease = ReadLease(self.session.path(file_name)) if long else nullcontext()
                with CursorWatch() as during, lease:
                    xdotool("click", "1")
                    if long:
                        # The busy cursor is on the screen while the request still waits.
                        lease.wait_until_wanted()
                        during.wait_for(self.watch)
                        lease.let_go()
                    if box_text:
                        box = self.program.wait_for_error_box()
                        self.assertEqual(box.text, box_text)
                    else:
                        self.program.settle()
                shown = [cursor.digest for cursor in during.shown]
                if box_text:
                    # The box and the window under it show their own cursors, not the busy one.
                    x, y, width, height = extents(box.accessible)
                    self.assertEqual(
                        self.cursor_shown_at(x + width // 2, y + height // 4).digest, arrow.digest, "over the box"
                    )
                    self.assertEqual(self.cursor_over("Label3").digest, arrow.digest, "over the window under the box")
                    self.program.close_error_box(box)
                else:
                    self.assertEqual((shown or [before.digest])[-1], self.question_arrow.digest, "after the request")
                self.assertEqual(self.cursor_over("Label3").digest, arrow.digest, "over a label after")
                self.assertEqual(self.cursor_over("Button1").digest, self.question_arrow.digest, "over LEGGI after")


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "no_window_manager": [BusyCursorTest],
}


if __name__ == "__main__":
    main()
