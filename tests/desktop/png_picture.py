"""The pixels of a PNG picture (8-bit RGBA or RGB, not interlaced), to compare a picture on screen
with the file it was made from, or to look at a screenshot the compositor wrote."""

import struct
import zlib


def _paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
    return (left, up, up_left)[distances.index(min(distances))]


def read_rgba(path):
    """Returns (width, height, pixels), pixels as (red, green, blue, alpha) row by row; a picture
    without alpha is opaque."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG picture")
    position, compressed = 8, b""
    while position < len(data):
        (length,) = struct.unpack(">I", data[position : position + 4])
        kind, body = data[position + 4 : position + 8], data[position + 8 : position + 8 + length]
        position += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, interlace) != (8, 0) or colour_type not in (2, 6):
                raise ValueError(f"{path} is not 8-bit RGBA or RGB without interlacing")
            channels = 4 if colour_type == 6 else 3
        elif kind == b"IDAT":
            compressed += body
    raw = zlib.decompress(compressed)
    stride = channels * width
    rows, previous = [], bytes(stride)
    for y in range(height):
        line = raw[y * (stride + 1) : (y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            predictor = (0, left, up, (left + up) // 2, _paeth(left, up, up_left))[kind]
            row[i] = (row[i] + predictor) & 0xFF
        rows.append(bytes(row))
        previous = row
    opaque = (255,) if channels == 3 else ()
    pixels = [tuple(row[i : i + channels]) + opaque for row in rows for i in range(0, stride, channels)]
    return width, height, pixels


class PngPicture:
    """A PNG picture read for its pixels one at a time, as a screenshot is."""

    def __init__(self, path):
        self.width, self.height, self._pixels = read_rgba(path)

    def pixel(self, x, y):
        return self._pixels[y * self.width + x]
