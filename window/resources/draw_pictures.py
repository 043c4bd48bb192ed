#!/usr/bin/python3
"""Draws the program's icon and its horizontal-split cursor as PNG files next to this script.

The pictures are committed; run this again only to change them. Standard library only.
"""
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent
SIZE = 32
TRANSPARENT = (0, 0, 0, 0)

# The sixteen colours a 16-colour icon may use.
PALETTE = {
    "K": (0, 0, 0), "M": (128, 0, 0), "G": (0, 128, 0), "O": (128, 128, 0),
    "N": (0, 0, 128), "P": (128, 0, 128), "T": (0, 128, 128), "S": (192, 192, 192),
    "D": (128, 128, 128), "R": (255, 0, 0), "L": (0, 255, 0), "Y": (255, 255, 0),
    "B": (0, 0, 255), "F": (255, 0, 255), "A": (0, 255, 255), "W": (255, 255, 255),
}


def write_png(path, rows, scale=1):
    """rows: lists of (r, g, b, a); scale repeats each pixel into a scale x scale block."""
    raw = b""
    for row in rows:
        line = b"".join(bytes(pixel) * scale for pixel in row)
        raw += (b"\x00" + line) * scale

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    width, height = len(rows[0]) * scale, len(rows) * scale
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                     + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def from_art(art):
    """Turns rows of palette letters (space: transparent) into pixels."""
    assert len(art) == SIZE and all(len(line) == SIZE for line in art), "the art must be 32 x 32"
    return [[PALETTE[c] + (255,) if c != " " else TRANSPARENT for c in line] for line in art]


# A page of numbers, and a red die in front of it: a file of random numbers.
MAINICON = [
    "                                ",
    "  KKKKKKKKKKKKKKKKK             ",
    "  KWWWWWWWWWWWWWWWKK            ",
    "  KWWWWWWWWWWWWWWWKSK           ",
    "  KWWNNWNNNWWNNWWWKWSK          ",
    "  KWWWWWWWWWWWWWWWKKKKK         ",
    "  KWWNNNWWNWWNNNNWWWWWK         ",
    "  KWWWWWWWWWWWWWWWWWWWK         ",
    "  KWWNWWNNNNWWNNWWNNWWK         ",
    "  KWWWWWWWWWWWWWWWWWWWK         ",
    "  KWWNNNWWNNWWNNNWWNWWK         ",
    "  KWWWWWWWWWWWWWWWWWWWK         ",
    "  KWWNNWWNNNWKKKKKKKKKKKKKK     ",
    "  KWWWWWWWWWKRRRRRRRRRRRRRKK    ",
    "  KWWNNNNWWKRRRRRRRRRRRRRRKMK   ",
    "  KWWWWWWWWKRRWWRRRRRRRWWRKMK   ",
    "  KWWNWWNNWKRRWWRRRRRRRWWRKMK   ",
    "  KWWWWWWWWKRRRRRRRRRRRRRRKMK   ",
    "  KWWNNNWWWKRRRRRRRRRRRRRRKMK   ",
    "  KWWWWWWWWKRRRRRRWWRRRRRRKMK   ",
    "  KWWNNWNNWKRRRRRRWWRRRRRRKMK   ",
    "  KWWWWWWWWKRRRRRRRRRRRRRRKMK   ",
    "  KWWNNNWWWKRRRRRRRRRRRRRRKMK   ",
    "  KWWWWWWWWKRRWWRRRRRRRWWRKMK   ",
    "  KWWWWWWWWKRRWWRRRRRRRWWRKMK   ",
    "  KKKKKKKKKKRRRRRRRRRRRRRRKMK   ",
    "           KRRRRRRRRRRRRRRKMK   ",
    "           KKKKKKKKKKKKKKKKMK   ",
    "            KMMMMMMMMMMMMMMMK   ",
    "             KKKKKKKKKKKKKKKK   ",
    "                                ",
    "                                ",
]


def hsplit_cursor():
    """Two vertical bars with an arrow to the left and one to the right, black outlined in white.

    The hot spot (16, 14) lies between the bars, on the arrows' axis.
    """
    black = set()
    for y in range(5, 24):
        for x in (13, 14, 18, 19):
            black.add((x, y))
    for reach in range(6):  # arrow heads: tips at x = 4 and x = 28
        for y in range(14 - reach, 15 + reach):
            black.add((4 + reach, y))
            black.add((28 - reach, y))
    for x in range(10, 13):  # shafts joining the heads to the bars
        for y in range(13, 16):
            black.add((x, y))
            black.add((32 - x, y))
    outline = {(x + dx, y + dy) for (x, y) in black for dx in (-1, 0, 1) for dy in (-1, 0, 1)} - black
    return [[(0, 0, 0, 255) if (x, y) in black else (255, 255, 255, 255) if (x, y) in outline
             else TRANSPARENT for x in range(SIZE)] for y in range(SIZE)]


if __name__ == "__main__":
    write_png(HERE / "mainicon.png", from_art(MAINICON))
    write_png(HERE / "mainicon-128.png", from_art(MAINICON), scale=4)
    write_png(HERE / "hsplit.png", hsplit_cursor())
