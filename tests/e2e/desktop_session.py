"""A desktop of a test's own: an X server, a session bus and the accessibility bus, torn down with it.

Each test program runs in one such session, so tests share no display or bus and may run side by
side. The session sets this process's environment as well, since the accessibility client library
reads the bus addresses from it.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import tempfile

_PR_SET_PDEATHSIG = 1


def end_with_parent():
    """For preexec_fn: the child gets SIGTERM when the test process dies, even by SIGKILL."""
    ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


class DesktopSession:
    def __init__(self, screen_size=(1024, 768)):
        self.screen_size = screen_size
        self._processes = []

    def __enter__(self):
        self.directory = tempfile.mkdtemp(prefix="numeri-e2e-")
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exception):
        for process in reversed(self._processes):
            # Each was started as a process group leader; its group holds what it spawned
            # (the session bus starts the accessibility bus launcher, which starts the rest).
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            process.wait()
        shutil.rmtree(self.directory, ignore_errors=True)

    def path(self, *parts):
        return os.path.join(self.directory, *parts)

    def _start(self):
        home = self.path("home")
        runtime = self.path("runtime")
        os.mkdir(home)
        os.mkdir(runtime, 0o700)
        # No cursor theme, so toolkits fall back to the X server's own cursor font on every machine.
        os.mkdir(self.path("no-cursor-themes"))
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            # The whole locale, so no LC_* of the caller's (LC_ALL=C on a build machine) reaches the
            # tools this process starts, which would then not type a character outside ASCII.
            "LC_ALL": "C.UTF-8",
            "XCURSOR_PATH": self.path("no-cursor-themes"),
            "GSETTINGS_BACKEND": "memory",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        }
        self._start_display()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._start_session_bus()
        os.environ.update(self.env)

    def _start_display(self):
        self.env["DISPLAY"] = ":" + self._start_x_server()

    def _start_x_server(self):
        width, height = self.screen_size
        return self._start_reporting(
            ["Xvfb", "-displayfd", "{fd}", "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            "Xvfb.log")

    def _start_session_bus(self):
        return self._start_reporting(
            ["dbus-daemon", "--session", "--nofork", "--print-address={fd}"], "dbus-daemon.log")

    def _start_logged(self, command, log_name, pass_fds=()):
        """Starts a server with its output in the log, ended with the session; returns its process."""
        with open(self.path(log_name), "wb") as log:
            process = subprocess.Popen(command, env=self.env, stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=log, pass_fds=pass_fds, start_new_session=True,
                                       preexec_fn=end_with_parent)
        self._processes.append(process)
        return process

    def _start_reporting(self, command, log_name):
        """Starts a server that writes one line to a descriptor once it is ready; returns that line."""
        reader, writer = os.pipe()
        command = [part.replace("{fd}", str(writer)) for part in command]
        self._start_logged(command, log_name, pass_fds=[writer])
        os.close(writer)
        with os.fdopen(reader) as ready:
            line = ready.readline().strip()
        if not line:
            with open(self.path(log_name)) as log:
                raise RuntimeError(f"{command[0]} did not start:\n{log.read()}")
        return line
