"""Text read off the screen with Debian's tesseract, as a person reads a control: what is drawn,
not what the program holds."""

import subprocess


def read_line(picture, rectangle, path, scale=4, margin=8):
    """The one line of text drawn inside (x, y, width, height) of a ScreenImage.

    The rectangle is written as a grey picture enlarged `scale` times on a white margin (tesseract
    reads small screen text far better so) to `path`, which is kept for a failing test's reader.
    """
    x, y, width, height = rectangle
    rows = []
    for row in range(y, y + height):
        grey = bytearray()
        for column in range(x, x + width):
            red, green, blue = picture.pixel(column, row)
            grey.extend([(299 * red + 587 * green + 114 * blue) // 1000] * scale)
        line = b"\xff" * margin * scale + bytes(grey) + b"\xff" * margin * scale
        rows.extend([line] * scale)
    full_width = (width + 2 * margin) * scale
    blank = [b"\xff" * full_width] * (margin * scale)
    with open(path, "wb") as file:
        file.write(f"P5\n{full_width} {(height + 2 * margin) * scale}\n255\n".encode())
        file.write(b"".join(blank + rows + blank))
    read = subprocess.run(["tesseract", path, "stdout", "--psm", "7"], check=True, capture_output=True,
                          text=True)
    return read.stdout.strip()
