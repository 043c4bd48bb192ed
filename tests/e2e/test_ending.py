"""How the program ends, and the title it takes from its own file name."""

import os
import shutil
import tempfile

from desktop.x_tools import close_window

from numeri_test_case import NumeriTestCase, main


class EndingTest(NumeriTestCase):
    def assert_ended_with_code_zero(self):
        pid = self.program.process.pid
        self.assertEqual(self.program.wait_for_exit(), 0)
        self.assertFalse(os.path.exists(f"/proc/{pid}"), "the process is still there")

    def test_esci_ends_the_program_with_code_zero(self):
        self.start()
        self.program.type_into("Edit1", "something typed")
        self.program.click("Button2")
        self.assert_ended_with_code_zero()

    def test_closing_the_window_ends_the_program_with_code_zero(self):
        self.start()
        close_window(self.program.x_window)
        self.assert_ended_with_code_zero()

    def test_the_error_box_is_titled_after_the_program_file(self):
        rows = [
            # program file name, title
            ("numeri", "numeri"),
            ("NUMERI.EXE", "Numeri"),
            ("nUMERI.tar.gz", "numeri"),
        ]
        for file_name, title in rows:
            with self.row(file_name, title=title):
                folder = tempfile.mkdtemp(dir=self.session.directory)
                program = shutil.copy(os.environ["NUMERI_PROGRAM"], os.path.join(folder, file_name))
                self.start(program=program, cwd=folder)
                self.program.type_into("Edit1", "missing.bin")
                self.program.type_into("Edit4", "1")
                self.program.press("Button1")
                box = self.program.wait_for_error_box()
                self.assertEqual((box.title, box.text), (title, "File not found."))
                self.program.close_error_box(box)
                self.program.click("Button2")
                self.assertEqual(self.program.wait_for_exit(), 0)


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "no_window_manager": [EndingTest],
    "openbox": [EndingTest],
    "xfwm4": [EndingTest],
    "kwin_x11": [EndingTest],
    "mutter": [EndingTest],
    "fluxbox": [EndingTest],
}


if __name__ == "__main__":
    main()
