#!/usr/bin/python3
"""The installed icons: the 32 px one is a 16-colour picture with no partial transparency, as the
window shows it, and the 128 px one is drawn at its size, not the small one enlarged.

Usage: check_icons.py INSTALLED_ICONS_DIR APP_ID   (INSTALLED_ICONS_DIR holds hicolor/; tests/ on PYTHONPATH)
"""

import pathlib
import sys

from desktop.png_picture import read_rgba

SIXTEEN_COLOURS = {
    (r, g, b)
    for r, g, b in (
        (0, 0, 0),
        (128, 0, 0),
        (0, 128, 0),
        (128, 128, 0),
        (0, 0, 128),
        (128, 0, 128),
        (0, 128, 128),
        (192, 192, 192),
        (128, 128, 128),
        (255, 0, 0),
        (0, 255, 0),
        (255, 255, 0),
        (0, 0, 255),
        (255, 0, 255),
        (0, 255, 255),
        (255, 255, 255),
    )
}


def icon(folder, app_id, size):
    width, height, pixels = read_rgba(folder / f"hicolor/{size}x{size}/apps/{app_id}.png")
    if (width, height) != (size, size):
        sys.exit(f"FAIL: the {size} px icon is {width} x {height}")
    return pixels


def main(folder, app_id):
    small = icon(folder, app_id, 32)
    off_palette = {p for p in small if p[3] not in (0, 255) or (p[3] == 255 and p[:3] not in SIXTEEN_COLOURS)}
    if off_palette:
        sys.exit(f"FAIL: the 32 px icon has pixels outside the sixteen colours: {sorted(off_palette)[:5]}")

    # Drawn at its size, its edges are smoothed; the small picture enlarged has none.
    large = icon(folder, app_id, 128)
    if not any(0 < p[3] < 255 for p in large):
        sys.exit("FAIL: the 128 px icon has no smoothed edge: it is a small picture enlarged")
    print("icons valid")


if __name__ == "__main__":
    main(pathlib.Path(sys.argv[1]), sys.argv[2])
