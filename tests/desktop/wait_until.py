"""The one wait of the harness: a reading polled until it is the one expected, within one bound, and
a time-out that says what was read last."""

import time

# How long a test waits for anything the desktop or the program does in answer.
TIMEOUT = 10
# Between two readings: short beside any answer waited for, long enough not to starve it of the CPU.
POLL_INTERVAL = 0.01


def wait_until(read, what, done=bool, timeout=TIMEOUT):
    """Reads until `done` holds of the reading (by default: until it is true), and returns that
    reading; fails after `timeout` seconds, naming `what` it waited for and the last reading."""
    deadline = time.monotonic() + timeout
    while True:
        reading = read()
        if done(reading):
            return reading
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}; read last: {reading!r}")
        time.sleep(POLL_INTERVAL)
