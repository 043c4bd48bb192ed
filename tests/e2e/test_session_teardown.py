"""A test's desktop session ends every process it started within a bound, and names on standard
error each one it had to kill: a server that ignores SIGTERM, or one that it spawned and that
outlives it, does not hold the session, and with it the suite, for good."""

import contextlib
import io
import os
import re
import signal
import sys
import threading
import time
import unittest

from desktop.no_window_manager import NoWindowManager
from desktop.process_ending import group_members
from desktop.session import Session

from numeri_test_case import main

GRACE_PERIOD = 1
# The grace period twice over (SIGTERM, then SIGKILL), and room for a loaded machine.
TEARDOWN_BOUND = 2 * GRACE_PERIOD + 5

# A server that is set up as `how` says: it "ends" on SIGTERM, or "ignores" it, or
# "leaves_a_child" that ignores it and outlives the server. Once it is, it writes the process ids
# SIGTERM leaves running, its own first.
SERVER = r"""
import os, signal, sys, time
how, ready = sys.argv[1], int(sys.argv[2])
stubborn = []
if how == "leaves_a_child":
    child_ready, child_says = os.pipe()
    child = os.fork()
    if child == 0:
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        os.write(child_says, b"x")
        while True:
            time.sleep(1)
    os.read(child_ready, 1)
    stubborn.append(child)
if how == "ignores":
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    stubborn.append(os.getpid())
os.write(ready, b"%d %s\n" % (os.getpid(), " ".join(map(str, stubborn)).encode()))
while True:
    time.sleep(1)
"""


# A line of the report: "NAME (pid PID) did not end on SIGTERM ...".
KILLED = re.compile(r"^(\S+) \(pid (\d+)\) did not end on SIGTERM", re.MULTILINE)


class SessionWithAServer(Session):
    """A session with one more server of the test's, started as any of the session's own."""

    grace_period = GRACE_PERIOD

    def __init__(self, how):
        super().__init__(NoWindowManager)
        self.how = how

    def __enter__(self):
        super().__enter__()
        said = self.servers.start("server", [sys.executable, "-c", SERVER, self.how, "{fd}"]).said
        self.server_pid, *self.stubborn = map(int, said.split())
        return self


def kill_processes_left(group):
    for pid in group_members(group):
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signal.SIGKILL)


class SessionTeardownTest(unittest.TestCase):
    def test_every_process_ends_within_the_bound_and_each_killed_is_named(self):
        for how in ("ends", "ignores", "leaves_a_child"):
            with self.subTest(how):
                session = SessionWithAServer(how).__enter__()
                self.addCleanup(kill_processes_left, session.server_pid)
                report = self.tear_down(session)
                self.assertEqual(group_members(session.server_pid), {}, "processes of the server left running")
                killed = {int(pid): name for name, pid in KILLED.findall(report)}
                # Of the server's processes, the report names those SIGTERM left, by name and pid.
                ours = {pid: name for pid, name in killed.items() if pid in [session.server_pid, *session.stubborn]}
                self.assertEqual(ours, {pid: os.path.basename(sys.executable)[:15] for pid in session.stubborn}, report)

    def tear_down(self, session):
        """Ends the session, failing if that takes longer than the bound; returns its report."""
        report = io.StringIO()
        ended = threading.Event()

        def end():
            with contextlib.redirect_stderr(report):
                session.__exit__(None, None, None)
            ended.set()

        started = time.monotonic()
        threading.Thread(target=end, daemon=True).start()
        if not ended.wait(TEARDOWN_BOUND):
            # What the teardown waits on, ended here so that the next row starts clean.
            kill_processes_left(session.server_pid)
            self.fail(f"the session's teardown did not end within {TEARDOWN_BOUND} s")
        self.assertLess(time.monotonic() - started, TEARDOWN_BOUND)
        return report.getvalue()


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "no_window_manager": [SessionTeardownTest],
}


if __name__ == "__main__":
    main()
