"""A screenshot as the X helper writes it (binary PPM), read for the colours inside a rectangle."""

from collections import Counter


class ScreenImage:
    def __init__(self, path):
        with open(path, "rb") as file:
            data = file.read()
        # The header exactly as x_screenshot writes it: "P6\n<width> <height>\n255\n".
        magic, size, maximum, self._pixels = data.split(b"\n", 3)
        if magic != b"P6" or maximum != b"255":
            raise ValueError(f"{path} is not an 8-bit binary PPM picture")
        self.width, self.height = map(int, size.split())

    def pixel(self, x, y):
        offset = 3 * (y * self.width + x)
        return tuple(self._pixels[offset : offset + 3])

    def colours(self, rectangle):
        """How often each colour appears inside (x, y, width, height)."""
        x, y, width, height = rectangle
        return Counter(self.pixel(column, row) for row in range(y, y + height) for column in range(x, x + width))
