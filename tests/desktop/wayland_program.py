"""numeri run on the Wayland session. The compositor takes no input made up by another client, so
the test writes into the fields and presses the buttons through their accessible actions, and
reads everything back over AT-SPI as on X11."""

import os
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from desktop.numeri_program import NumeriProgram, has_state  # noqa: E402


def press_action(accessible):
    for index in range(Atspi.Action.get_n_actions(accessible)):
        with warnings.catch_warnings():
            # Debian 12's bindings have nothing in its place yet.
            warnings.simplefilter("ignore", DeprecationWarning)
            name = Atspi.Action.get_action_name(accessible, index)
        if name == "Press":
            return index
    raise AssertionError(f"{accessible.get_name()!r} has no Press action")


class WaylandProgram(NumeriProgram):
    def __init__(self, session, **options):
        super().__init__(session, bells=None, **options)

    def _find_x_window(self):
        # Not on X: the window is up once the compositor shows it.
        return has_state(self.window, Atspi.StateType.SHOWING)

    def type_into(self, field, text):
        if not Atspi.EditableText.set_text_contents(self.controls[field], text):
            raise AssertionError(f"{field} took no text")

    def click(self, control):
        self._press(self.controls[control])

    def press(self, button):
        """Presses the button; what it did is for the caller to wait for."""
        self.click(button)

    def _press(self, accessible):
        if not Atspi.Action.do_action(accessible, press_action(accessible)):
            raise AssertionError(f"{accessible.get_name()!r} did not take the press")

    def close_error_box(self, box):
        self._press(self._ok_button(box))
        self.wait_for_no_box()

    def screenshot(self):
        """The whole screen as the compositor shows it, as a PNG file in the session's folder."""
        folder = self.session.path(f"screenshot-{time.monotonic_ns()}")
        os.mkdir(folder)
        return self.session.desktop.screenshot(folder)
