"""Text read off the screen with Debian's tesseract, as a person reads a control: what is drawn,
not what the program holds."""

import os
import subprocess
from collections import Counter

SCALE, MARGIN = 4, 8


def _enlarged(picture, rectangle, path, against_background=False):
    """Writes (x, y, width, height) of a picture (anything with pixel(x, y)) to `path` as a grey
    picture enlarged SCALE times on a white margin, which tesseract reads small screen text far
    better from, and which is kept for a failing test's reader. Against the background, the most
    common grey turns white and the one farthest from it black, the greys between them in step,
    so that light text on a darker ground, or a pale grey on grey, reads as black on white."""
    x, y, width, height = rectangle
    greys = [
        [
            (299 * red + 587 * green + 114 * blue) // 1000
            for red, green, blue in (picture.pixel(column, row)[:3] for column in range(x, x + width))
        ]
        for row in range(y, y + height)
    ]
    if against_background:
        every = Counter(grey for row in greys for grey in row)
        background = every.most_common(1)[0][0]
        ink = max(every, key=lambda grey: abs(grey - background))
        span = abs(background - ink) or 1
        greys = [[min(255, 255 * abs(grey - ink) // span) for grey in row] for row in greys]
    rows = []
    for row in greys:
        line = b"\xff" * MARGIN * SCALE + bytes(grey for grey in row for _ in range(SCALE)) + b"\xff" * MARGIN * SCALE
        rows.extend([line] * SCALE)
    full_width = (width + 2 * MARGIN) * SCALE
    blank = [b"\xff" * full_width] * (MARGIN * SCALE)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(f"P5\n{full_width} {(height + 2 * MARGIN) * SCALE}\n255\n".encode())
        file.write(b"".join(blank + rows + blank))


def _tesseract(path):
    read = subprocess.run(["tesseract", path, "stdout", "--psm", "7"], capture_output=True, text=True)
    if read.returncode:
        raise AssertionError(f"tesseract could not read {path}: {read.stderr}")
    return read.stdout


def read_line(picture, rectangle, path, against_background=False):
    """The one line of text drawn inside (x, y, width, height) of the picture, read from the
    enlarged picture kept at `path` (see _enlarged for reading against the background)."""
    _enlarged(picture, rectangle, path, against_background)
    return _tesseract(path).strip()
