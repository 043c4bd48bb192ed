"""The keyboard on the window as on a desktop: Enter presses the button that has the focus, as Space
does, and neither button becomes the window's default, so Enter and Escape in a field press nothing."""


from desktop.numeri_program import FIELDS, TAB_ORDER
from desktop.wait_until import wait_until
from desktop.x_tools import xdotool

from number_files import write_number_file
from numeri_test_case import NumeriTestCase, main

PRESSING_KEYS = ["Return", "KP_Enter", "space"]


class KeysTest(NumeriTestCase):
    def start_in_fixtures(self):
        write_number_file(self.session.path("ten.bin"), list(range(1, 11)))
        return self.start(cwd=self.session.directory)

    def tab_to(self, control):
        """Moves the keyboard focus from the file name field to `control` with Tab, as a person does."""
        self.program.click("Edit1")
        for _ in range(TAB_ORDER.index(control)):
            self.program.key("Tab")
        wait_until(self.program.focused_control, f"the focus in {control}", lambda focused: focused == control)

    def fill_in(self, file_name, position):
        self.program.type_into("Edit1", file_name)
        self.program.type_into("Edit4", position)
        self.program.type_into("Edit3", "before")

    def test_a_key_that_presses_leggi_reads_and_beeps_once(self):
        self.start_in_fixtures()
        for key in PRESSING_KEYS:
            with self.row(key):
                self.fill_in("ten.bin", "3")
                self.tab_to("Button1")
                bells = self.program.settle()
                self.assertEqual(self.program.key(key) - bells, 1, "bells rung")
                self.assertIsNone(self.program.error_box())
                self.assertEqual((self.program.text("Edit2"), self.program.text("Edit3")), ("10", "3"))

    def test_enter_on_leggi_shows_a_failure_in_the_box(self):
        self.start_in_fixtures()
        self.fill_in("missing.bin", "1")
        self.tab_to("Button1")
        self.program.key("Return")
        box = self.program.wait_for_error_box()
        self.assertEqual((box.text, box.buttons), ("File not found.", ["OK"]))
        self.program.close_error_box(box)
        self.assertEqual(self.program.text("Edit3"), "before")

    def test_a_key_that_presses_esci_ends_the_program_with_code_zero(self):
        for key in PRESSING_KEYS:
            with self.row(key):
                self.start_in_fixtures()
                self.tab_to("Button2")
                xdotool("key", key)
                self.assertEqual(self.program.wait_for_exit(), 0)

    def test_escape_on_a_focused_button_presses_nothing(self):
        self.start_in_fixtures()
        self.fill_in("ten.bin", "3")
        for button in ("Button1", "Button2"):
            with self.row(button):
                self.tab_to(button)
                self.assert_keys_start_nothing(["Escape"], ("", "before"))

    def test_enter_in_a_field_presses_nothing_after_the_focus_passed_both_buttons(self):
        # A button that became the default while it had the focus would stay it, and Enter in a
        # field would then press it.
        self.start_in_fixtures()
        self.fill_in("ten.bin", "3")
        self.tab_to("Edit4")
        for field in ("Edit4", *FIELDS):
            with self.row(field):
                if field != "Edit4":
                    self.program.click(field)
                self.assert_keys_start_nothing(["Return", "KP_Enter", "Escape"], ("", "before"))


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "no_window_manager": [KeysTest],
    "openbox": [KeysTest],
    "xfwm4": [KeysTest],
}


if __name__ == "__main__":
    main()
