"""Text read off the screen with Debian's tesseract, as a person reads a control: what is drawn,
not what the program holds."""

import subprocess

SCALE, MARGIN = 4, 8


def _enlarged(picture, rectangle, path):
    """Writes (x, y, width, height) of a picture (anything with pixel(x, y)) to `path` as a grey
    picture enlarged SCALE times on a white margin, which tesseract reads small screen text far
    better from, and which is kept for a failing test's reader."""
    x, y, width, height = rectangle
    rows = []
    for row in range(y, y + height):
        grey = bytearray()
        for column in range(x, x + width):
            red, green, blue = picture.pixel(column, row)[:3]
            grey.extend([(299 * red + 587 * green + 114 * blue) // 1000] * SCALE)
        line = b"\xff" * MARGIN * SCALE + bytes(grey) + b"\xff" * MARGIN * SCALE
        rows.extend([line] * SCALE)
    full_width = (width + 2 * MARGIN) * SCALE
    blank = [b"\xff" * full_width] * (MARGIN * SCALE)
    with open(path, "wb") as file:
        file.write(f"P5\n{full_width} {(height + 2 * MARGIN) * SCALE}\n255\n".encode())
        file.write(b"".join(blank + rows + blank))


def _tesseract(path, *output):
    read = subprocess.run(["tesseract", path, "stdout", "--psm", "7", *output], capture_output=True, text=True)
    if read.returncode:
        raise AssertionError(f"tesseract could not read {path}: {read.stderr}")
    return read.stdout


def read_line(picture, rectangle, path):
    """The one line of text drawn inside (x, y, width, height) of the picture."""
    _enlarged(picture, rectangle, path)
    return _tesseract(path).strip()


def read_words(picture, rectangle, path):
    """The words of the one line of text drawn inside (x, y, width, height) of the picture, each as
    (text, (x, y, width, height)) on the picture."""
    _enlarged(picture, rectangle, path)
    lines = _tesseract(path, "tsv").splitlines()
    columns = lines[0].split("\t")
    words = []
    for line in lines[1:]:
        values = dict(zip(columns, line.split("\t")))
        if values.get("level") != "5" or not values.get("text", "").strip():
            continue
        left, top, width, height = (int(values[key]) for key in ("left", "top", "width", "height"))
        words.append((values["text"], (rectangle[0] + left // SCALE - MARGIN, rectangle[1] + top // SCALE - MARGIN,
                                       -(-width // SCALE), -(-height // SCALE))))
    return words
