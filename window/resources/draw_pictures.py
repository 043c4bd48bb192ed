#!/usr/bin/python3
"""Draws the program's icon and its horizontal-split cursor next to this script: as PNG files, which
the desktop and the tests read, and as XPM, the C source the program is built with.

The pictures are committed; run this again only to change them. Standard library only.
"""
import pathlib
import string
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent
SIZE = 32
TRANSPARENT = (0, 0, 0, 0)

# The sixteen colours a 16-colour icon may use.
PALETTE = {
    "K": (0, 0, 0),
    "M": (128, 0, 0),
    "G": (0, 128, 0),
    "O": (128, 128, 0),
    "N": (0, 0, 128),
    "P": (128, 0, 128),
    "T": (0, 128, 128),
    "S": (192, 192, 192),
    "D": (128, 128, 128),
    "R": (255, 0, 0),
    "L": (0, 255, 0),
    "Y": (255, 255, 0),
    "B": (0, 0, 255),
    "F": (255, 0, 255),
    "A": (0, 255, 255),
    "W": (255, 255, 255),
}


def write_png(path, rows):
    """rows: lists of (r, g, b, a)."""
    raw = b"".join(b"\x00" + b"".join(bytes(pixel) for pixel in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    width, height = len(rows[0]), len(rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(
        b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    )


def write_xpm(path, name, rows):
    """rows: lists of (r, g, b, a), each pixel opaque or see-through; one character a colour."""
    colours = sorted({pixel for row in rows for pixel in row})
    assert all(alpha in (0, 255) for *_, alpha in colours), "XPM has no partly see-through pixel"
    assert len(colours) <= 64, "one character a colour"
    characters = dict(zip(colours, " ." + string.ascii_letters + string.digits))
    width, height = len(rows[0]), len(rows)

    def colour(pixel):
        return "None" if pixel[3] == 0 else "#%02X%02X%02X" % pixel[:3]

    lines = [f'"{width} {height} {len(colours)} 1"']
    lines += [f'"{characters[pixel]} c {colour(pixel)}"' for pixel in colours]
    lines += ['"' + "".join(characters[pixel] for pixel in row) + '"' for row in rows]
    path.write_text(f"/* XPM */\nstatic const char* const {name}[] = {{\n" + ",\n".join(lines) + "};\n")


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


def box_distance(x, y, left, top, right, bottom, radius=0.0):
    """Signed distance from (x, y) to a box with rounded corners: negative inside."""
    dx = max(left + radius - x, x - (right - radius), 0.0)
    dy = max(top + radius - y, y - (bottom - radius), 0.0)
    inner = min(max(left + radius - x, x - (right - radius), top + radius - y, y - (bottom - radius)), 0.0)
    return (dx * dx + dy * dy) ** 0.5 + inner - radius


def page_distance(x, y, left, top, right, bottom, fold):
    """A sheet with its top right corner folded down by fold pixels."""
    corner_cut = (x - y - (right - fold - top)) / 2**0.5
    return max(box_distance(x, y, left, top, right, bottom), corner_cut)


def fold_distance(x, y, right, top, fold):
    """The folded-down corner: the triangle between the cut and the corner's two edges."""
    return max(right - fold - x, y - (top + fold), (x - y - (right - fold - top)) / 2**0.5)


def draw(size, shapes):
    """shapes: (colour, distance(x, y)) painted in order; each edge is smoothed over one pixel."""
    rows = []
    for row in range(size):
        pixels = []
        for column in range(size):
            x, y = column + 0.5, row + 0.5
            red = green = blue = alpha = 0.0
            for colour, distance in shapes:
                cover = min(max(0.5 - distance(x, y), 0.0), 1.0)
                red, green, blue = (c * (1 - cover) + k * cover for c, k in zip((red, green, blue), colour))
                alpha = alpha * (1 - cover) + cover
            pixels.append(tuple(round(c / alpha) if alpha else 0 for c in (red, green, blue)) + (round(alpha * 255),))
        rows.append(pixels)
    return rows


def mainicon_128():
    """The 32 px icon's design drawn at 128 px: the same page, rows of numbers and red die."""
    line = 3.0
    left, top, right, bottom, fold = 8.0, 4.0, 90.0, 104.0, 20.0
    shapes = [
        (PALETTE["K"], lambda x, y: page_distance(x, y, left, top, right, bottom, fold)),
        (PALETTE["W"], lambda x, y: page_distance(x, y, left, top, right, bottom, fold) + line),
        (PALETTE["K"], lambda x, y: fold_distance(x, y, right, top, fold)),
        (PALETTE["S"], lambda x, y: fold_distance(x, y, right, top, fold) + line),
    ]
    # Rows of numbers: groups of digits as rounded dashes, as on the small icon.
    groups = [
        [(20, 28), (32, 44), (52, 60)],
        [(20, 32), (40, 44), (52, 68)],
        [(20, 24), (32, 48), (56, 64), (72, 80)],
        [(20, 32), (40, 48), (56, 68), (76, 80)],
        [(20, 28), (32, 44)],
        [(20, 36)],
        [(20, 24), (32, 40)],
        [(20, 32)],
        [(20, 28), (32, 40)],
        [(20, 32)],
    ]
    for index, row in enumerate(groups):
        y = 16.0 + 8 * index
        for start, end in row:
            shapes.append((PALETTE["N"], lambda px, py, s=start, e=end, y=y: box_distance(px, py, s, y, e, y + 4, 2.0)))
    # The die: its dark side, the face swept back and down, then the face with five pips.
    face = (44.0, 48.0, 104.0, 108.0)

    def face_distance(x, y):
        return box_distance(x, y, *face, 8.0)

    def side_distance(x, y):
        return min(face_distance(x - step, y - step) for step in range(9))

    for distance, colour in ((side_distance, "M"), (face_distance, "R")):
        shapes.append((PALETTE["K"], distance))
        shapes.append((PALETTE[colour], lambda x, y, d=distance: d(x, y) + line))
    middle_x, middle_y = (face[0] + face[2]) / 2, (face[1] + face[3]) / 2
    for dx, dy in ((-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)):
        cx, cy = middle_x + 17 * dx, middle_y + 17 * dy
        shapes.append((PALETTE["W"], lambda x, y, cx=cx, cy=cy: ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5 - 5.5))
    return draw(128, shapes)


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
    return [
        [
            (0, 0, 0, 255) if (x, y) in black else (255, 255, 255, 255) if (x, y) in outline else TRANSPARENT
            for x in range(SIZE)
        ]
        for y in range(SIZE)
    ]


if __name__ == "__main__":
    for name, rows in (("mainicon", from_art(MAINICON)), ("hsplit", hsplit_cursor())):
        write_png(HERE / f"{name}.png", rows)
        write_xpm(HERE / f"{name}.xpm", f"{name}_xpm", rows)
    write_png(HERE / "mainicon-128.png", mainicon_128())
