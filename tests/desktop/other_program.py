"""other_program, another desktop program that hands data to numeri: it holds the clipboard, offers
a drag, or reads what the clipboard holds."""

import select
import subprocess

from desktop.numeri_program import TIMEOUT
from desktop.session import end_with_parent
from desktop.x_tools import tool


class OtherProgram:
    """other_program, holding the clipboard or offering a drag, until the block ends."""

    def __init__(self, session, *arguments):
        self._process = subprocess.Popen(
            [tool("other_program"), *map(str, arguments)],
            env=session.env,
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            text=True,
            preexec_fn=end_with_parent,
        )

    def __enter__(self):
        if self._process.stdout.readline().strip() != "ready":
            raise AssertionError("other_program did not start")
        return self

    def outcome(self):
        """What the drag's source heard of the drop: "copy", "move", "link" or "ignore"."""
        ready, _, _ = select.select([self._process.stdout], [], [], TIMEOUT)
        if not ready:
            raise AssertionError("the drag did not end")
        return self._process.stdout.readline().strip()

    def __exit__(self, *exception):
        if self._process.poll() is None:
            self._process.stdin.close()
            try:
                self._process.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        self._process.stdout.close()


def clipboard_text(session):
    """What the clipboard holds now, as another program pastes it."""
    return subprocess.run(
        [tool("other_program"), "paste"], env=session.env, check=True, capture_output=True, timeout=TIMEOUT
    ).stdout.decode()
