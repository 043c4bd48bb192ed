"""The X helpers built with the tests, and the X-side observations a test makes with them."""

import os
import select
import subprocess

TOOLS_DIRECTORY = os.environ.get("NUMERI_E2E_TOOLS", "")


def tool(name):
    return os.path.join(TOOLS_DIRECTORY, name)


def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True)


class BellCounter:
    """Counts the display's bells from before the program starts to the end of the session."""

    def __init__(self):
        self._process = subprocess.Popen([tool("x_bell_counter")], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, text=True)
        if self._read_line(10) != "ready":
            raise RuntimeError("x_bell_counter did not start")

    def close(self):
        self._process.stdin.close()
        self._process.wait()
        self._process.stdout.close()

    def bells_after_ping(self, window):
        """The bells rung so far, once the window's program has answered a ping.

        The X server hands a client its events in order, so by then the program has read every
        X event sent to it before the ping, and the server has counted every bell it rang before
        answering.
        """
        self._process.stdin.write(f"sync {window}\n")
        self._process.stdin.flush()
        answer = self._read_line(10)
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
        return (f"Cursor(size={self.size}, hot_spot={self.hot_spot}, black={self.black_pixels}, "
                f"white={self.white_pixels}, digest={self.digest})")


def cursor_digest(pixels):
    """The digest x_cursor_image prints, of RGBA pixels as the X server holds a cursor: ARGB with
    the colour premultiplied by its alpha, hashed with 64-bit FNV-1a one pixel at a time."""
    digest = 14695981039346656037
    for red, green, blue, alpha in pixels:
        red, green, blue = (round(channel * alpha / 255) for channel in (red, green, blue))
        argb = alpha << 24 | red << 16 | green << 8 | blue
        digest = ((digest ^ argb) * 1099511628211) % 2**64
    return format(digest, "x")


def cursor_at(x, y, root_font_glyph=None):
    """Moves the pointer to (x, y) and returns the cursor shown there once it has changed."""
    command = [tool("x_cursor_image"), str(x), str(y)]
    if root_font_glyph is not None:
        command.append(str(root_font_glyph))
    return Cursor(subprocess.run(command, check=True, capture_output=True, text=True).stdout)


class CursorWatch:
    """The cursors the screen shows from its start to its end, in order (a context manager)."""

    def __enter__(self):
        self._process = subprocess.Popen([tool("x_cursor_image"), "watch"], stdin=subprocess.PIPE,
                                         stdout=subprocess.PIPE, text=True)
        if self._process.stdout.readline().strip() != "ready":
            raise RuntimeError("x_cursor_image did not start watching")
        return self

    def __exit__(self, *exception):
        self._process.stdin.close()
        self.shown = [Cursor(line) for line in self._process.stdout.read().splitlines()]
        self._process.wait()
        self._process.stdout.close()


def close_window(window):
    subprocess.run([tool("x_close_window"), str(window)], check=True)


def screenshot(path):
    subprocess.run([tool("x_screenshot"), path], check=True)
    return path
