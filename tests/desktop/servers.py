"""The servers of a session: each started in a process group of its own, its output in a log of the
session's folder, waited for until it is ready, and ended with the session within a bound."""

import contextlib
import ctypes
import os
import select
import signal
import socket
import subprocess

from desktop.process_ending import end_group
from desktop.wait_until import TIMEOUT, wait_until

_PR_SET_PDEATHSIG = 1


def end_with_parent():
    """For preexec_fn: the child gets SIGTERM when the test process dies, even by SIGKILL."""
    ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def takes_connections(path):
    """A readiness check: whether a server listens on the Unix socket at `path`."""

    def listening():
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
            try:
                client.connect(path)
                return True
            except (FileNotFoundError, ConnectionRefusedError):
                return False

    return listening


class Servers:
    """The servers started in a folder, ended in the reverse order of their start (a context manager)."""

    def __init__(self, directory, env, grace_period):
        self._directory = directory
        self._env = env
        self._grace_period = grace_period
        self._ends = contextlib.ExitStack()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self._ends.close()

    def start(self, name, command, ready=None, env=None, timeout=TIMEOUT):
        """Starts the server `name` with its output in `name`.log, in the session's environment
        unless given another, and waits until it is ready; returns its process.

        Ready is when `ready()` is true, or, for a command with "{fd}" in it, when the server has
        written a line to that descriptor: that line is then the process's `said`. A server that ends
        or is not ready within `timeout` fails the start, with its log."""
        reader = writer = None
        if any("{fd}" in part for part in command):
            reader, writer = os.pipe()
            command = [part.replace("{fd}", str(writer)) for part in command]
        log_path = os.path.join(self._directory, f"{name}.log")
        with open(log_path, "wb") as log:
            process = subprocess.Popen(
                command,
                env=env or self._env,
                stdin=subprocess.DEVNULL,
                stdout=log,
                stderr=log,
                pass_fds=[writer] if writer is not None else (),
                start_new_session=True,
                preexec_fn=end_with_parent,
            )
        # Each is a process group leader; its group holds what it spawned (the session bus starts the
        # accessibility bus launcher, which starts the rest). One that hangs is killed.
        self._ends.callback(end_group, process, self._grace_period)
        process.said = None
        if writer is not None:
            os.close(writer)
            with os.fdopen(reader) as ready_line:
                # A server that hangs before it is ready keeps the descriptor open without a word.
                if select.select([ready_line], [], [], timeout)[0]:
                    process.said = ready_line.readline().strip()
            if not process.said:
                raise RuntimeError(f"{name} did not start:\n{self._log(log_path)}")
        elif ready:

            def up():
                if process.poll() is not None:
                    raise RuntimeError(
                        f"{name} ended at its start with code {process.returncode}:\n{self._log(log_path)}"
                    )
                return ready()

            try:
                wait_until(up, f"{name} to be ready", timeout=timeout)
            except AssertionError as failure:
                raise RuntimeError(f"{name} did not start: {failure}\n{self._log(log_path)}") from None
        return process

    def at_end(self, callback, *arguments):
        """Calls back as the servers end, before those started so far."""
        self._ends.callback(callback, *arguments)

    @staticmethod
    def _log(path):
        with open(path, errors="replace") as log:
            return log.read()
