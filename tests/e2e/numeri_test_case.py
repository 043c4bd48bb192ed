"""The base of the end-to-end tests: one desktop session per test class, under the desktop named on
the command line, and failures that say what the program showed (fields, error box, a screenshot)
besides what was expected.

Each test module declares the desktops its cases run under, as a dictionary DESKTOPS of desktop names
to the test classes, or single tests, that run there, and ends with `main()`: run as
`test_x.py DESKTOP`, it runs what DESKTOPS lists for that desktop (the first one listed, without a
name). CMake reads the same declaration (list_suites.py) and adds one ctest test for each pair."""

import contextlib
import faulthandler
import functools
import os
import sys
import unittest

from desktop.desktops import DESKTOPS
from desktop.numeri_program import NumeriProgram, centre
from desktop.other_program import OtherProgram
from desktop.session import Session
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
    # The desktop the tests run under (a Desktop class, which main() sets), and what else their
    # session is made with.
    desktop = None
    screen_size = (1024, 768)
    screen_reader = False

    def __init_subclass__(cls, **kwargs):
        super().__init_subclass__(**kwargs)
        for name, method in list(vars(cls).items()):
            if name.startswith("test") and callable(method):
                setattr(cls, name, _showing_program_state(method))

    @classmethod
    def setUpClass(cls):
        cls.session = cls.enterClassContext(
            Session(cls.desktop, screen_size=cls.screen_size, screen_reader=cls.screen_reader)
        )
        cls.bells = BellCounter()
        cls.addClassCleanup(cls.bells.close)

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


def main():
    """Runs the calling module's tests declared for the desktop named by the first argument, or for
    the first desktop it declares; the other arguments are unittest's (-v, -f, -k ...)."""
    declared = sys.modules["__main__"].DESKTOPS
    arguments = sys.argv[1:]
    desktop = arguments.pop(0) if arguments and not arguments[0].startswith("-") else next(iter(declared))
    NumeriTestCase.desktop = DESKTOPS[desktop]
    unittest.main(argv=[sys.argv[0], *arguments], defaultTest=[], testLoader=DeclaredTestsLoader(declared[desktop]))


class DeclaredTestsLoader(unittest.TestLoader):
    """Loads, for unittest.main, the tests a module declares for one desktop: whole test classes,
    and single tests, given as their methods."""

    def __init__(self, declared):
        super().__init__()
        self._declared = declared

    def loadTestsFromNames(self, names, module=None):
        suite = self.suiteClass()
        for entry in self._declared:
            if isinstance(entry, type):
                suite.addTests(self.loadTestsFromTestCase(entry))
            else:
                suite.addTests(self.loadTestsFromName(entry.__qualname__, module))
        return suite
