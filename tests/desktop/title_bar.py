"""A window's title bar read off the screen as a person reads it: the title drawn there, as tesseract
reads it, and the buttons that stand to the title's right, whoever drew them."""

from collections import Counter
from dataclasses import dataclass

from desktop.screen_text import read_line

# Marks closer together than this are one: the letters of a word, a button's outline and sign.
# Buttons, icons and the title stand further apart.
GAP = 4
# How far, summed over red, green and blue, a pixel must be from its row's background to be drawn.
INK = 90
# A frame's edge is no button: columns this close to the band's sides are left out.
EDGE = 3


@dataclass
class TitleBar:
    title: str
    # (left, right) of each button right of the title, from left to right.
    buttons: list
    # The row through the middle of the title.
    middle: int


def read_title_bar(picture, band, path):
    """The title bar inside `band` (x, y, width, height) of the picture, which holds the title bar
    and below it nothing but blank margin; the enlarged title tesseract read is kept at `path`.
    The title is taken for one word: the widest mark in the bar."""
    x, y, width, height = band
    drawn = {}  # column: the rows drawn in it
    for row in range(y, y + height):
        background = Counter(picture.pixel(column, row)[:3] for column in range(x, x + width)).most_common(1)[0][0]
        for column in range(x + EDGE, x + width - EDGE):
            if sum(abs(a - b) for a, b in zip(picture.pixel(column, row)[:3], background)) > INK:
                drawn.setdefault(column, []).append(row)
    marks = []
    for column in sorted(drawn):
        if marks and column - marks[-1][1] <= GAP:
            marks[-1][1] = column
        else:
            marks.append([column, column])
    if not marks:
        return TitleBar("", [], None)
    left, right = max(marks, key=lambda mark: mark[1] - mark[0])
    rows = [row for column in range(left, right + 1) for row in drawn.get(column, [])]
    top, bottom = min(rows), max(rows)
    title = read_line(
        picture,
        (left - GAP, top - GAP, right - left + 1 + 2 * GAP, bottom - top + 1 + 2 * GAP),
        path,
        against_background=True,
    )
    return TitleBar(title, [tuple(mark) for mark in marks if mark[0] > right], (top + bottom) // 2)
