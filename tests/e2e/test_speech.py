"""What a screen-reader user hears: Debian's Orca reading the window while keys are pressed as a
person presses them. Each field is named as the focus enters it, a field's value is spoken whole,
a successful read speaks the count and the number with the focus left on the button, and a failed
read speaks its box."""


from desktop.numeri_program import TAB_ORDER
from desktop.wait_until import wait_until
from desktop.x_tools import xdotool

from number_files import write_number_file
from numeri_test_case import ARTIFACTS_DIRECTORY, NumeriTestCase, main

# The tenth and last number is 4242.
NUMBERS = list(range(4233, 4243))


class SpeechTest(NumeriTestCase):
    screen_reader = True

    def setUp(self):
        write_number_file(self.session.path("dieci.bin"), NUMBERS)
        self.speech = self.session.screen_reader.speech
        self.start(cwd=self.session.directory)
        # The desktop gives the window the focus, which Qt puts in the file name field.
        since = self.speech.mark()
        xdotool("windowfocus", self.program.x_window)
        self.speech.wait_for("File da leggere text.", since)

    def describe(self):
        return (
            super().describe()
            + "\nOrca's debug log: "
            + self.session.screen_reader.keep_speech_log(ARTIFACTS_DIRECTORY)
        )

    def press_and_hear(self, key, utterance):
        since = self.speech.mark()
        xdotool("key", key)
        self.speech.wait_for(utterance, since)

    def fill_in(self, field, text):
        """Types into the field; the keys pass through Orca before the program sees them."""
        self.program.type_into(field, text)
        wait_until(lambda: self.program.text(field) == text, f"{field} to hold {text!r}")

    def tab_to(self, control):
        for _ in TAB_ORDER:
            focused = self.program.focused_control()
            if focused == control:
                return
            since = self.speech.focus_mark()
            xdotool("key", "Tab")
            wait_until(lambda: self.program.focused_control() != focused, "the focus to move")
            # The next key waits for Orca too, which would otherwise pass over this move.
            self.speech.wait_for_focus(since)
        self.fail(f"Tab did not bring the focus round to {control}")

    def test_the_focus_entering_an_empty_field_names_it(self):
        # Tab from the control before the field, Shift+Tab from the one after it.
        for key, step in [("Tab", -1), ("shift+Tab", 1)]:
            for field, name in [
                ("Edit2", "N° Numeri Casuali= text."),
                ("Edit3", "Numero letto: text."),
                ("Edit4", "Visualizza l'elemento N° text."),
            ]:
                with self.row(field, key=key):
                    self.tab_to(TAB_ORDER[(TAB_ORDER.index(field) + step) % len(TAB_ORDER)])
                    self.press_and_hear(key, name)

    def test_the_focus_entering_a_filled_field_speaks_its_value_whole(self):
        self.fill_in("Edit1", "dieci.bin")
        self.fill_in("Edit4", "12")
        self.tab_to("Button1")
        xdotool("key", "space")
        wait_until(lambda: self.program.text("Edit3") == "4242 (è l'ultimo)", "the result")
        # Orca takes the program's events in turn: once it names the next button, it is done with the read.
        self.press_and_hear("Tab", "<-- Esci push button.")
        self.press_and_hear("shift+Tab", "LEGGI push button.")
        # Back from the button over the fields, each selected whole as the focus enters it.
        for field, value in [("Edit3", "4242 (è l'ultimo)"), ("Edit2", "10"), ("Edit1", "dieci.bin")]:
            with self.row(field):
                self.press_and_hear("shift+Tab", f"{value} selected.")

    def test_a_read_speaks_the_count_and_the_number_and_leaves_the_focus_on_leggi(self):
        rows = [
            # name, position, what Orca says (with a point of its own after a last letter or digit)
            ("a_number_within_the_file", "3", "notification N° Numeri Casuali= 10, Numero letto: 4235."),
            (
                "beyond_the_end_with_the_suffix",
                "11",
                "notification N° Numeri Casuali= 10, Numero letto: 4242 (è l'ultimo)",
            ),
            ("position_zero_reads_no_number", "0", "notification N° Numeri Casuali= 10, Numero letto:"),
        ]
        self.fill_in("Edit1", "dieci.bin")
        for name, position, spoken in rows:
            with self.row(name, position=position):
                self.fill_in("Edit4", position)
                self.tab_to("Button1")
                self.press_and_hear("space", spoken)
                self.assertEqual(self.program.focused_control(), "Button1")

    def test_a_failed_read_speaks_its_box_and_nothing_of_the_fields(self):
        rows = [
            # name, file name, position, the box's text
            ("no_such_file", "assente.bin", "1", "File not found."),
            # The count is written before the position fails.
            ("empty_position_after_the_count", "dieci.bin", "", "'' is not a valid integer value."),
        ]
        for name, file_name, position, text in rows:
            with self.row(name, file_name=file_name, position=position):
                self.fill_in("Edit1", file_name)
                self.fill_in("Edit4", position)
                self.tab_to("Button1")
                since = self.speech.mark()
                self.press_and_hear("space", "OK push button.")
                heard = self.speech.heard(since)
                box = ["alert numeri.", text, "OK push button."]
                self.assertIn(box, [heard[at : at + len(box)] for at in range(len(heard))], heard)
                self.assertFalse([said for said in heard if said.startswith("notification")], heard)
                self.press_and_hear("Return", "LEGGI push button.")


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "no_window_manager": [SpeechTest],
}


if __name__ == "__main__":
    main()
