"""The base of the end-to-end tests: one desktop session per test program, and failures that say
what the program showed (fields, error box, a screenshot) besides what was expected."""

import contextlib
import faulthandler
import functools
import os
import unittest

from desktop.numeri_program import NumeriProgram, centre
from desktop.other_program import OtherProgram
from desktop.session import DesktopSession
from desktop.x_tools import BellCounter, xdotool

ARTIFACTS_DIRECTORY = os.environ.get("NUMERI_E2E_ARTIFACTS", os.getcwd())
# Before ctest's timeout ends a suite that hangs, the suite prints where each of its threads waits.
faulthandler.dump_traceback_later(int(os.environ.get("NUMERI_E2E_TIMEOUT", "300")) - 10)


def _showing_program_state(test):
    @functools.wraps(test)
    def run(self):
        try:
            test(self)
        except AssertionError as failure:
            raise AssertionError(f"{failure}\n{self.describe()}") from None

    return run


class NumeriTestCase(unittest.TestCase):
    program = None
    # The desktop the class's tests run on, and what it is made with.
    session_type = DesktopSession
    session_options = {}

    def __init_subclass__(cls, **kwargs):
        super().__init_subclass__(**kwargs)
        for name, method in list(vars(cls).items()):
            if name.startswith("test") and callable(method):
                setattr(cls, name, _showing_program_state(method))

    @classmethod
    def setUpClass(cls):
        cls.session = cls.session_type(**cls.session_options).__enter__()
        try:
            cls.bells = BellCounter()
        except BaseException:
            cls.session.__exit__(None, None, None)
            raise

    @classmethod
    def tearDownClass(cls):
        cls.bells.close()
        cls.session.__exit__(None, None, None)

    def start(self, **options):
        """Starts the program; it is ended with the test if it is still running then."""
        self.program = NumeriProgram(self.session, self.bells, **options)
        self.addCleanup(self.program.end)
        return self.program

    def paste_into(self, field, text):
        """Pastes the text from another program over what the field holds."""
        with OtherProgram(self.session, "clipboard", text):
            x, y = centre(self.program.controls[field])
            xdotool("mousemove", x, y, "click", "1", "key", "ctrl+a", "ctrl+v")
            self.program.settle()

    def assert_keys_start_nothing(self, keys, shown):
        """Pressing `keys` rings no bell, brings up no box, ends nothing, and leaves the count and the
        number showing `shown`."""
        bells = self.program.settle()
        self.assertEqual(self.program.key(*keys), bells, "bells rung")
        self.assertIsNone(self.program.error_box())
        self.assertEqual((self.program.text("Edit2"), self.program.text("Edit3")), shown)
        self.assertIsNone(self.program.process.poll(), "the program ended")

    @contextlib.contextmanager
    def row(self, name, **values):
        """One row of a table of cases: a subtest whose failure also says what the program showed."""
        with self.subTest(name, **values):
            try:
                yield
            except AssertionError as failure:
                state = self.describe()
                if self.program.process.poll() is None:
                    self.program.close_error_boxes()
                raise AssertionError(f"{failure}\n{state}") from None

    def describe(self):
        if self.program is None:
            return "--- the program was not started ---"
        return "--- what the program showed ---\n" + self.program.describe(ARTIFACTS_DIRECTORY)
