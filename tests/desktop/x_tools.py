"""The X helpers built with the tests, and the X-side observations a test makes with them."""

import os
import select
import subprocess
import time

from desktop.process_ending import GRACE_PERIOD, end_process
from desktop.wait_until import TIMEOUT

TOOLS_DIRECTORY = os.environ.get("NUMERI_DESKTOP_TOOLS", "")


def tool(name):
    return os.path.join(TOOLS_DIRECTORY, name)


def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True, timeout=TIMEOUT)


class BellCounter:
    """Counts the display's bells from before the program starts to the end of the session."""

    def __init__(self):
        self._process = subprocess.Popen(
            [tool("x_bell_counter")], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True
        )
        if self._read_line(TIMEOUT) != "ready":
            raise RuntimeError("x_bell_counter did not start")

    def close(self):
        self._process.stdin.close()
        end_process(self._process)
        self._process.stdout.close()

    def bells_after_ping(self, window):
        """The bells rung so far, once the window's program has answered a ping.

        The X server hands a client its events in order, so by then the program has read every
        X event sent to it before the ping, and the server has counted every bell it rang before
        answering.
        """
        self._process.stdin.write(f"sync {window}\n")
        self._process.stdin.flush()
        answer = self._read_line(TIMEOUT)
        if not answer.startswith("bells "):
            raise AssertionError(f"the program did not answer a ping (got {answer!r})")
        return int(answer.split()[1])

    def _read_line(self, timeout):
        ready, _, _ = select.select([self._process.stdout], [], [], timeout)
        return self._process.stdout.readline().strip() if ready else ""


class Cursor:
    """A cursor picture as the X server shows it."""

    def __init__(self, line):
        width, height, x_hot, y_hot, black, white, self.digest = line.split()
        self.size = (int(width), int(height))
        self.hot_spot = (int(x_hot), int(y_hot))
        self.black_pixels = int(black)
        self.white_pixels = int(white)

    def __repr__(self):
        return (
            f"Cursor(size={self.size}, hot_spot={self.hot_spot}, black={self.black_pixels}, "
            f"white={self.white_pixels}, digest={self.digest})"
        )


def cursor_digest(pixels):
    """The digest x_cursor_image prints, of RGBA pixels as the X server holds a cursor: ARGB with
    the colour premultiplied by its alpha, hashed with 64-bit FNV-1a one pixel at a time."""
    digest = 14695981039346656037
    for red, green, blue, alpha in pixels:
        red, green, blue = (round(channel * alpha / 255) for channel in (red, green, blue))
        argb = alpha << 24 | red << 16 | green << 8 | blue
        digest = ((digest ^ argb) * 1099511628211) % 2**64
    return format(digest, "x")


def cursor_at(x, y, font_glyph=None):
    """Moves the pointer to (x, y) and returns the cursor shown there once it has changed; with a
    cursor font glyph, the one X shows for that glyph."""
    command = [tool("x_cursor_image"), str(x), str(y)]
    if font_glyph is not None:
        command.append(str(font_glyph))
    return Cursor(subprocess.run(command, check=True, capture_output=True, text=True, timeout=TIMEOUT).stdout)


class ToolWatch:
    """One of the X helpers that prints "ready" once it watches, then a line for each thing it sees
    until its standard input closes (a context manager); a subclass reads the lines it printed."""

    command = ()
    env = None  # this process's own environment

    def __enter__(self):
        self._process = subprocess.Popen(
            [tool(self.command[0]), *self.command[1:]], env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE
        )
        self._lines = []
        self._unread = b""
        self._read_until(lambda: self._lines, f"{self.command[0]} to start watching")
        if self._lines.pop(0) != "ready":
            raise RuntimeError(f"{self.command[0]} did not start watching")
        return self

    def __exit__(self, *exception):
        # Closing its standard input ends the helper, which prints what it has not printed yet.
        try:
            rest, _ = self._process.communicate(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.communicate(timeout=GRACE_PERIOD)
            raise AssertionError(f"{self.command[0]} did not end when its input closed") from None
        self.seen(self._lines + (self._unread + rest).decode().splitlines())

    def seen(self, lines):
        """Every line the helper printed after "ready", once it has ended; a subclass keeps what it
        reads from them."""

    def _read_until(self, condition, what, timeout=TIMEOUT):
        # Straight from the pipe, line by line as they come: select would not see lines that a
        # buffered reader had already taken in.
        deadline = time.monotonic() + timeout
        while not condition():
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([self._process.stdout], [], [], remaining)[0]:
                raise AssertionError(f"timed out waiting for {what}")
            chunk = os.read(self._process.stdout.fileno(), 4096)
            if not chunk:
                raise RuntimeError(f"{self.command[0]} ended")
            *complete, self._unread = (self._unread + chunk).split(b"\n")
            self._lines += [line.decode() for line in complete]


class CursorWatch(ToolWatch):
    """The cursors the screen shows from its start to its end, in order, as `shown`."""

    command = ("x_cursor_image", "watch")

    def wait_for(self, cursor):
        """Waits until the screen has shown `cursor` since the watch began."""
        self._read_until(
            lambda: any(Cursor(line).digest == cursor.digest for line in self._lines), f"the screen to show {cursor}"
        )

    def seen(self, lines):
        self.shown = [Cursor(line) for line in lines]


def window_property(window, name):
    """A property of an X window ("root" for the root window) as xprop shows its values, each a
    string; None where the window does not have it."""
    where = ["-root"] if window == "root" else ["-id", str(window)]
    shown = subprocess.run(
        ["xprop", *where, "-notype", name], check=True, capture_output=True, text=True, timeout=TIMEOUT
    ).stdout.strip()
    # "NAME = a, b, c" for most types, "NAME: window id # 0x..." for a window.
    for separator in (" = ", ": window id # "):
        if separator in shown:
            return shown.split(separator, 1)[1].split(", ")
    return None


def _tree(window):
    shown = subprocess.run(
        ["xwininfo", "-tree", "-id", str(window)], check=True, capture_output=True, text=True, timeout=TIMEOUT
    ).stdout
    ids = {
        line.split(":")[0].strip(): line.split()[3]
        for line in shown.splitlines()
        if line.strip().startswith(("Root window id:", "Parent window id:"))
    }
    return ids["Root window id"], ids["Parent window id"]


def outer_window(window):
    """The window's outermost window below the root: the frame a window manager reparented it
    into, or the window itself where none did."""
    root, parent = _tree(window)
    while int(parent, 0) != int(root, 0):
        window, (root, parent) = parent, _tree(parent)
    return int(str(window), 0)


def framed(geometry, frame):
    """The outer frame around a window at geometry (x, y, width, height), of frame (left, right,
    top, bottom)."""
    x, y, width, height = geometry
    left, right, top, bottom = frame
    return (x - left, y - top, width + left + right, height + top + bottom)


def published_frame(window):
    """The window's outer frame as the window manager tells it: the window where the X server
    places it, and around it the frame extents the window manager publishes on it, none where it
    publishes none. (A frame window may be larger, with borders no one sees.)"""
    extents = window_property(window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
    return framed(window_geometry(window), tuple(map(int, extents)))


def window_geometry(window):
    """Where the X server places the window on the screen: (x, y, width, height), its border
    included."""
    shown = subprocess.run(
        ["xwininfo", "-id", str(window)], check=True, capture_output=True, text=True, timeout=TIMEOUT
    ).stdout
    values = {
        line.split(":")[0].strip(): int(line.split(":")[1])
        for line in shown.splitlines()
        if line.strip().startswith(("Absolute upper-left", "Width:", "Height:", "Border width:"))
    }
    border = values["Border width"]
    return (
        values["Absolute upper-left X"] - border,
        values["Absolute upper-left Y"] - border,
        values["Width"] + 2 * border,
        values["Height"] + 2 * border,
    )


class WindowSizesWatch(ToolWatch):
    """The sizes at which each window on the root was shown, from the watch's start to its end:
    shown[window] lists the size it was mapped at, then each size it took; created[window] and
    mapped[window] are the seconds from the watch's start to when it was made and first mapped."""

    command = ("x_window_sizes",)

    def seen(self, lines):
        self.shown, self.created, self.mapped = {}, {}, {}
        for line in lines:
            what, window, width, height, milliseconds = line.split()
            window, seconds = int(window, 0), int(milliseconds) / 1000
            if what == "created":
                self.created[window] = seconds
                continue
            if what == "shown":
                self.mapped.setdefault(window, seconds)
            self.shown.setdefault(window, []).append((int(width), int(height)))


def keyboard_window():
    """The window that has the X server's keyboard focus, which keys typed now go to."""
    return int(
        subprocess.run(
            ["xdotool", "getwindowfocus"], check=True, capture_output=True, text=True, timeout=TIMEOUT
        ).stdout
    )


def close_window(window):
    subprocess.run([tool("x_close_window"), str(window)], check=True, timeout=TIMEOUT)


def screenshot(path):
    subprocess.run([tool("x_screenshot"), path], check=True, timeout=TIMEOUT)
    return path
