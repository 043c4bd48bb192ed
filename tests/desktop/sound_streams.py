"""The playback streams that programs open on the session's sound server, counted as the server
announces them, which is how a test hears a bell that plays to a sink of nowhere."""

import re
import subprocess
import threading

from desktop.process_ending import end_process
from desktop.servers import end_with_parent
from desktop.wait_until import TIMEOUT, wait_until

EVENT = re.compile(r"Event '(new|remove)' on (sink-input|client) #(\d+)")


class PlaybackStreams:
    """Every stream opened from now on; each program connected meanwhile counts as a client."""

    def __init__(self, env):
        self._env = dict(env)
        # The subscriber is a client too, but the server does not announce it to itself. Its one
        # remark, on being ended, goes nowhere.
        self._process = subprocess.Popen(
            ["pactl", "subscribe"],
            env=env,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
            text=True,
            preexec_fn=end_with_parent,
        )
        self._changed = threading.Condition()
        self._streams = 0
        self._clients = set()
        self._clients_gone = set()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        # It says nothing once it listens: a client of our own coming and going shows that it does.
        wait_until(lambda: self._heard_a_client_leave(0.1), "pactl subscribe to hear a client leave")

    def _read(self):
        for line in self._process.stdout:
            found = EVENT.match(line.strip())
            if not found:
                continue
            change, facility, index = found.groups()
            with self._changed:
                if facility == "sink-input" and change == "new":
                    self._streams += 1
                elif facility == "client":
                    (self._clients if change == "new" else self._clients_gone).add(index)
                self._changed.notify_all()

    def _heard_a_client_leave(self, timeout):
        """Connects and leaves; true once the subscriber has heard of that, and so of all before."""
        with self._changed:
            gone = len(self._clients_gone)
        subprocess.run(["pactl", "info"], env=self._env, stdout=subprocess.DEVNULL, check=True, timeout=TIMEOUT)
        with self._changed:
            return self._changed.wait_for(lambda: len(self._clients_gone) > gone, timeout)

    def close(self):
        self._process.terminate()
        end_process(self._process)
        self._reader.join()
        self._process.stdout.close()

    def wait_for_at_least(self, count):
        """The streams opened so far, once there are `count` of them or the wait has timed out."""
        with self._changed:
            self._changed.wait_for(lambda: self._streams >= count, TIMEOUT)
            return self._streams

    def after_every_client_left(self):
        """The streams opened, once each client that came has gone. The server announces a
        client's streams before its leaving, so none can come later; call it when the programs
        have ended."""
        if not self._heard_a_client_leave(TIMEOUT):
            raise AssertionError("the subscriber heard nothing of a client of ours")
        with self._changed:
            if not self._changed.wait_for(lambda: self._clients <= self._clients_gone, TIMEOUT):
                raise AssertionError("a client of the sound server did not leave")
            return self._streams
