"""A window's title bar read off the screen as a person reads it: the title drawn there, as tesseract
reads it, and how many buttons stand to the title's right, whoever drew them."""

from collections import Counter
from dataclasses import dataclass

from screen_text import read_words

# Marks closer together than this are one (the letters of a word, a button's outline and sign);
# buttons stand further apart.
GAP = 3
# How far, summed over red, green and blue, a pixel must be from its row's background to be drawn.
INK = 90
# The edge of a frame is no button: columns this close to the band's sides are left out.
EDGE = 3


@dataclass
class TitleBar:
    title: str
    # (left, right) of each button right of the title, from left to right, and the row through
    # the middle of the title.
    buttons: list
    middle: int


def read_title_bar(picture, band, path):
    """The title bar inside `band` (x, y, width, height) of the picture, which holds the title bar
    and below it nothing but blank margin; the enlarged picture tesseract read is kept at `path`."""
    words = read_words(picture, band, path)
    if not words:
        return TitleBar("", [], None)
    # Tesseract reads the icons and buttons beside the title as words of their own, narrower.
    title, (left, top, width, height) = max(words, key=lambda word: word[1][2])
    right, bottom = left + width, top + height

    x, y, width, height = band
    rows = range(max(y, top - 4), min(y + height, bottom + 4))
    # Tesseract's box may end a pixel short of the title's last letter.
    columns = range(right + GAP, x + width - EDGE)
    drawn = set()
    for row in rows:
        background = Counter(picture.pixel(column, row)[:3] for column in range(x, x + width)).most_common(1)[0][0]
        drawn.update(column for column in columns
                     if sum(abs(a - b) for a, b in zip(picture.pixel(column, row)[:3], background)) > INK)
    buttons = []
    for column in sorted(drawn):
        if buttons and column - buttons[-1][1] <= GAP:
            buttons[-1][1] = column
        else:
            buttons.append([column, column])
    return TitleBar(title, [tuple(button) for button in buttons], (top + bottom) // 2)
