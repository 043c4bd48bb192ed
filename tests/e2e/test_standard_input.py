"""The empty file name reads the program's standard input in place of a named file."""

import os

from number_files import FileSnapshot, write_number_file
from numeri_test_case import NumeriTestCase, main

NUMBERS = [7, -1, 2147483647, -2147483648, 0, 42, 1000000, -99, 5, 123456789]


class StandardInputTest(NumeriTestCase):
    def request(self, position):
        self.program.type_into("Edit1", "")
        self.program.type_into("Edit4", position)
        return self.program.press("Button1")

    def test_a_regular_file_on_standard_input_reads_as_the_number_file(self):
        path = write_number_file(self.session.path("standard-input.bin"), NUMBERS)
        snapshot = FileSnapshot(path)
        with open(path, "rb") as standard_input:
            self.start(stdin=standard_input)
        # Each request reads from the first byte, whatever the one before read.
        for name in ("first_request", "second_request_sees_the_same_numbers"):
            with self.row(name):
                self.assertEqual(self.request("2"), 1)
                self.assertIsNone(self.program.error_box())
                self.assertEqual((self.program.text("Edit2"), self.program.text("Edit3")), ("10", "-1"))

        with self.row("both_fields_empty_count_then_reject_the_position"):
            self.program.type_into("Edit2", "before")
            self.program.type_into("Edit3", "before")
            self.assertEqual(self.request(""), 0)
            box = self.program.wait_for_error_box()
            self.program.close_error_box(box)
            self.assertEqual((box.title, box.text), ("numeri", "'' is not a valid integer value."))
            self.assertEqual((self.program.text("Edit2"), self.program.text("Edit3")), ("10", "before"))
        self.assertFalse(snapshot.changed(), "the file on standard input was changed")

    def test_dev_null_on_standard_input_fails_at_the_count_before_the_position_is_read(self):
        with open(os.devnull, "rb") as standard_input:
            self.start(stdin=standard_input)
        self.assertEqual(self.request(""), 0)
        box = self.program.wait_for_error_box()
        # /dev/null has no length to count records by.
        self.assertEqual((box.title, box.text, box.buttons), ("numeri", "I/O error 29.", ["OK"]))
        self.program.close_error_box(box)
        self.assertEqual((self.program.text("Edit2"), self.program.text("Edit3")), ("", ""))

    def test_closed_standard_input_reads_as_dev_null_not_as_a_file_the_program_opened(self):
        self.start(close_stdin=True)
        self.assertEqual(os.readlink(f"/proc/{self.program.process.pid}/fd/0"), os.devnull)
        self.assertEqual(self.request("1"), 0)
        box = self.program.wait_for_error_box()
        self.assertEqual((box.title, box.text), ("numeri", "I/O error 29."))
        self.program.close_error_box(box)


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "no_window_manager": [StandardInputTest],
}


if __name__ == "__main__":
    main()
