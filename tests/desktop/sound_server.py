"""A desktop session with a sound server of its own: PulseAudio with one sink that plays to nowhere,
reached through a socket in the session's runtime folder, so that what programs play there is heard
by no one and by no other test."""

import socket
import time

from desktop.session import START_TIMEOUT, DesktopSession

SOUND_SERVER_SOCKET = "pulse-native"


class SoundServerSession(DesktopSession):
    def _start_sound_server(self):
        """Starts the sound server; programs started from then on play to it."""
        sound_socket = self.path("runtime", SOUND_SERVER_SOCKET)
        # No default script: only the local socket, taking clients without a cookie, and one sink;
        # nothing that looks for sound hardware or asks for real-time scheduling. (As root it
        # warns that it is meant for users, and runs.)
        sound_server = self._start_logged(
            [
                "pulseaudio",
                "-n",
                "--daemonize=no",
                "--use-pid-file=no",
                "--exit-idle-time=-1",
                "--realtime=no",
                "--high-priority=no",
                "--log-target=stderr",
                "-L",
                f"module-native-protocol-unix socket={sound_socket} auth-anonymous=1",
                "-L",
                "module-null-sink sink_name=nowhere",
            ],
            "pulseaudio.log",
        )
        self._wait_for_socket(sound_socket, sound_server, "pulseaudio.log")
        self.env["PULSE_SERVER"] = "unix:" + sound_socket

    def _wait_for_socket(self, path, process, log_name):
        """Waits until the server at `path` takes connections; fails with its log if it ends first."""

        def takes_connections():
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as client:
                try:
                    client.connect(path)
                    return True
                except (FileNotFoundError, ConnectionRefusedError):
                    return False

        self._wait_for_server(process, log_name, takes_connections)

    def _wait_for_server(self, process, log_name, ready, timeout=START_TIMEOUT):
        """Waits until `ready()` is true of the server; fails with its log if it ends first, or too late."""
        deadline = time.monotonic() + timeout
        while not ready():
            if process.poll() is not None or time.monotonic() > deadline:
                with open(self.path(log_name), errors="replace") as log:
                    raise RuntimeError(f"{log_name.split('.')[0]} did not start:\n{log.read()}")
            time.sleep(0.01)
