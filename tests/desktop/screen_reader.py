"""Debian's screen reader in a session, as a blind user has one: Orca listening on the
accessibility bus and speaking through speech-dispatcher and espeak-ng into the session's sound
server, where the sink plays to nowhere. What Orca spoke is read back from its debug log."""

import os
import re
import shutil
import sys
import time

from desktop.process_ending import kill_group
from desktop.servers import takes_connections
from desktop.sound_streams import PlaybackStreams
from desktop.wait_until import TIMEOUT, wait_until

LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orca_launcher.py")
# What Orca says once it listens.
SCREEN_READER_ON = "Screen reader on."
# Loading Orca and its speech takes a while on a busy machine of two cores.
START_TIMEOUT = 6 * TIMEOUT


class ScreenReader:
    """Orca in a session, started once the desktop is, speaking into the session's sound server."""

    def __init__(self, session):
        self.session = session
        # Speech that reaches the sound server opens a stream there: the proof that Orca is heard.
        streams = PlaybackStreams(session.env)
        try:
            # One program's server, in the foreground, which does not end when its client leaves.
            session.servers.start(
                "speech-dispatcher",
                ["speech-dispatcher", "--run-single", "--timeout", "0"],
                ready=takes_connections(session.path("runtime", "speech-dispatcher", "speechd.sock")),
            )
            orca = session.servers.start("orca", [sys.executable, LAUNCHER, session.path("orca-debug.log")])
            # Asked to end, Orca says goodbye first, and may take the ten seconds of its hang guard.
            session.servers.at_end(kill_group, orca)
            self.speech = SpeechLog(session.path("orca-debug.log"))
            try:
                self.speech.wait_for(SCREEN_READER_ON, since=0, timeout=START_TIMEOUT)
            except AssertionError as failure:
                with open(session.path("orca.log"), errors="replace") as log:
                    raise RuntimeError(f"Orca did not start: {failure}\n{log.read()}") from None
            if streams.wait_for_at_least(1) < 1:
                raise RuntimeError("Orca's speech opened no stream on the sound server")
        finally:
            streams.close()

    def keep_speech_log(self, directory):
        """A copy of Orca's debug log in `directory`, for a failure to show; returns its path."""
        os.makedirs(directory, exist_ok=True)
        kept = os.path.join(directory, f"orca-debug-{os.getpid()}-{time.monotonic_ns()}.log")
        shutil.copyfile(self.session.path("orca-debug.log"), kept)
        return kept


class SpeechLog:
    """What Orca has spoken, in order, as its debug log tells it: one line for each text it sends to
    the speech server, with the voice after it; and how many focus events it has read."""

    SPOKEN = re.compile(rb" - SPEECH OUTPUT: '(.*)'(?: voice=\S+)? ?\{.*\}$")
    # Orca takes the focus to an object, or finds it on the object it took it to already.
    FOCUSED = re.compile(rb" - ORCA: (?:Changing locusOfFocus from |Setting locusOfFocus to existing)")

    def __init__(self, path):
        self._path = path
        self._read_up_to = 0
        self._utterances = []
        self._focus_events = 0

    def mark(self):
        """The place of the next utterance, for `heard` and `wait_for`."""
        return len(self.heard())

    def heard(self, since=0):
        """The utterances from the mark `since` on."""
        try:
            with open(self._path, "rb") as log:
                log.seek(self._read_up_to)
                lines = log.read().split(b"\n")
        except FileNotFoundError:
            return []
        # The last piece is a line Orca has not finished writing, or nothing.
        self._read_up_to += sum(len(line) + 1 for line in lines[:-1])
        for line in lines[:-1]:
            found = self.SPOKEN.search(line)
            if found:
                self._utterances.append(found.group(1).decode("utf-8", errors="replace"))
            if self.FOCUSED.search(line):
                self._focus_events += 1
        return self._utterances[since:]

    def focus_mark(self):
        """How many focus events Orca has read so far, for `wait_for_focus`."""
        self.heard()
        return self._focus_events

    def wait_for_focus(self, since, timeout=TIMEOUT):
        """Waits until Orca has read of a focus event after the mark `since`. Orca passes over a focus
        that has moved on by the time it reads of it, so a key pressed before then may bring the focus
        back to what Orca still takes as focused, and Orca says nothing of it."""
        wait_until(lambda: self.focus_mark() > since, "Orca to read of the focus", timeout=timeout)

    def wait_for(self, utterance, since, timeout=TIMEOUT):
        """Waits until Orca has said `utterance` after the mark `since`; fails with what it said instead."""
        try:
            wait_until(lambda: utterance in self.heard(since), f"Orca to say {utterance!r}", timeout=timeout)
        except AssertionError:
            raise AssertionError(f"Orca did not say {utterance!r}; it said {self.heard(since)}") from None
