"""other_program, another desktop program that hands data to numeri: it holds the clipboard, offers
a drag, or reads what the clipboard holds."""

import subprocess

from desktop.wait_until import TIMEOUT
from desktop.x_tools import ToolWatch, tool


class OtherProgram(ToolWatch):
    """other_program, holding the clipboard or offering a drag, until the block ends."""

    def __init__(self, session, *arguments):
        self.command = ("other_program", *map(str, arguments))
        self.env = session.env

    def wait_for_answers(self, count):
        """Waits until the drop's target has answered `count` of the places the drag reported to it;
        returns the answers, "accept" or "refuse" each."""
        self._read_until(lambda: len(self._answers()) >= count, f"{count} answers from the drop's target")
        return self._answers()

    def outcome(self):
        """What the drag's source heard of the drop: "copy", "move", "link" or "ignore"."""
        self._read_until(self._dropped, "the drag to end")
        return self._dropped()[0]

    def _answers(self):
        return [line.split()[1] for line in self._lines if line.startswith("answer ")]

    def _dropped(self):
        return [line.split()[1] for line in self._lines if line.startswith("dropped ")]


def clipboard_text(session):
    """What the clipboard holds now, as another program pastes it."""
    return subprocess.run(
        [tool("other_program"), "paste"], env=session.env, check=True, capture_output=True, timeout=TIMEOUT
    ).stdout.decode()
