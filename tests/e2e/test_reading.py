"""Reading a number file through the window: results, failure boxes and what the fields keep."""

import errno
import os
import stat
import subprocess
import sys
import tempfile

from desktop.process_ending import end_process
from desktop.wait_until import wait_until

from number_files import FileSnapshot, write_number_file
from numeri_test_case import NumeriTestCase, main

NUMBERS = [7, -1, 2147483647, -2147483648, 0, 42, 1000000, -99, 5, 123456789]
LAST = " (è l'ultimo)"
LONG_NAME = "n" * 46 + ".bin"  # 50 characters


# Another program that has the file open for writing, with a write lock on all of it. (The lock
# must live in another process: this one opens the file too, and closing any of its descriptors of
# a file drops the process's locks on it.)
HOLD_WRITE_LOCK = """
import fcntl, sys
with open(sys.argv[1], "rb+") as file:
    fcntl.lockf(file, fcntl.LOCK_EX | fcntl.LOCK_NB)
    print("locked", flush=True)
    sys.stdin.read()
"""


class WriterHoldingLock:
    def __init__(self, path):
        self._path = path

    def __enter__(self):
        self._process = subprocess.Popen(
            [sys.executable, "-c", HOLD_WRITE_LOCK, self._path],
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            text=True,
        )
        if self._process.stdout.readline().strip() != "locked":
            raise RuntimeError("the lock holder did not start")
        return self

    def __exit__(self, *exception):
        self._process.stdin.close()
        end_process(self._process)


class ReadingTest(NumeriTestCase):
    def setUp(self):
        directory = tempfile.TemporaryDirectory(dir=self.session.directory)
        self.addCleanup(directory.cleanup)
        self.folder = directory.name
        # The program runs in the fixtures' folder and names them relative to it, so that every
        # name fits the 50 characters of the file name field.
        write_number_file(self.path("ten.bin"), NUMBERS)
        write_number_file(self.path("short.bin"), NUMBERS[:2], b"\x01\x02")
        write_number_file(self.path("empty.bin"), [])
        write_number_file(self.path("read-only.bin"), NUMBERS)
        os.chmod(self.path("read-only.bin"), stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
        write_number_file(self.path(LONG_NAME), NUMBERS[:3])
        self.start(cwd=self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def request(self, name, position):
        """Types both inputs, presses "LEGGI" and checks that the request left the file as it was."""
        fixture = self.path(name[:50])
        snapshot = FileSnapshot(fixture) if os.path.exists(fixture) else None
        self.program.type_into("Edit1", name)
        self.program.type_into("Edit4", position)
        bells = self.program.press("Button1")
        if snapshot:
            self.assertEqual(self.program.open_descriptors_of(fixture), [], "descriptors of the file left open")
            self.assertFalse(snapshot.changed(), "the file was changed")
        return bells

    def test_a_request_shows_the_count_and_the_number_and_beeps_once(self):
        rows = [
            # name, file name typed, position typed, Edit2, Edit3
            ("first_record", "ten.bin", "1", "10", "7"),
            ("last_record_has_no_suffix", "ten.bin", "10", "10", "123456789"),
            ("beyond_the_last_shows_the_last_with_suffix", "ten.bin", "11", "10", "123456789" + LAST),
            ("hexadecimal_position", "ten.bin", "$4", "10", "-2147483648"),
            ("leading_spaces_in_the_position", "ten.bin", "  3", "10", "2147483647"),
            ("position_zero_reads_no_record", "ten.bin", "0", "10", ""),
            ("empty_file", "empty.bin", "1", "0", LAST),
            ("name_of_fifty_characters", LONG_NAME, "2", "3", "-1"),
            # Edit1 keeps 50 characters, so the name shown is the name opened.
            ("longer_name_is_cut_to_fifty", LONG_NAME + "0123456789", "2", "3", "-1"),
        ]
        for name, file_name, position, count, result in rows:
            with self.row(name, file_name=file_name, position=position):
                # Whatever the user typed into the result fields is simply replaced.
                self.program.type_into("Edit2", "typed")
                self.program.type_into("Edit3", "typed")
                bells = self.request(file_name, position)
                self.assertIsNone(self.program.error_box())
                self.assertEqual(self.program.text("Edit1"), file_name[:50])
                self.assertEqual((self.program.text("Edit2"), self.program.text("Edit3")), (count, result))
                self.assertEqual(bells, 1, "bells rung by the request")

    def test_a_failure_shows_its_box_and_leaves_the_fields_as_the_request_left_them(self):
        rows = [
            # name, file name typed, position typed, box text, Edit2 after, Edit3 after
            ("no_such_file", "missing.bin", "1", "File not found.", "before", "before"),
            ("no_such_folder", "no-such-folder/ten.bin", "1", "Invalid filename.", "before", "before"),
            ("read_only_file", "read-only.bin", "1", "File access denied.", "before", "before"),
            ("empty_position", "ten.bin", "", "'' is not a valid integer value.", "10", "before"),
            ("trailing_space_in_the_position", "ten.bin", "7 ", "'7 ' is not a valid integer value.", "10", "before"),
            ("beyond_the_last_whole_record_of_a_cut_file", "short.bin", "3", "Read beyond end of file.", "2", "before"),
        ]
        for name, file_name, position, text, count, result in rows:
            with self.row(name, file_name=file_name, position=position):
                self.program.type_into("Edit2", "before")
                self.program.type_into("Edit3", "before")
                bells = self.request(file_name, position)
                box = self.program.wait_for_error_box()
                # The window takes no input while the box is up: this click starts no second request.
                bells_behind_the_box = self.program.press("Button1")
                boxes_behind_the_box = len(self.program.error_boxes())
                self.program.close_error_box(box)
                wait_until(self.program.window_active, "the window to get the activation back")
                self.assertEqual((box.title, box.text, box.buttons), ("numeri", text, ["OK"]))
                self.assertEqual(bells, 0, "bells rung by a failed request")
                self.assertEqual(
                    (bells_behind_the_box, boxes_behind_the_box),
                    (0, 1),
                    "bells and boxes after a click on LEGGI behind the box",
                )
                self.assertEqual((self.program.text("Edit2"), self.program.text("Edit3")), (count, result))

        with self.row("the_window_reads_again_after_the_failures"):
            self.assertEqual(self.request("ten.bin", "2"), 1)
            self.assertEqual((self.program.text("Edit2"), self.program.text("Edit3")), ("10", "-1"))

    def test_a_file_locked_for_writing_by_another_program_fails_until_it_is_released(self):
        with WriterHoldingLock(self.path("ten.bin")):
            self.assertEqual(self.request("ten.bin", "1"), 0)
            box = self.program.wait_for_error_box()
            self.assertEqual(box.text, f"I/O error {errno.EAGAIN}.")
            self.program.close_error_box(box)
        self.assertEqual(self.request("ten.bin", "1"), 1)
        self.assertEqual(self.program.text("Edit3"), "7")


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "no_window_manager": [ReadingTest],
    "openbox": [ReadingTest],
    "xfwm4": [ReadingTest],
}


if __name__ == "__main__":
    main()
