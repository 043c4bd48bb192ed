"""The pictures the README shows, docs/window.png and docs/window-error.png, are what `make
screenshot` renders afresh on this machine, pixel for pixel, whatever the environment it runs in.

    test_screenshot.py WINDOW_SCREENSHOT DOCS_FOLDER ARTIFACTS_FOLDER
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from desktop.png_picture import read_rgba

PICTURES = ("window.png", "window-error.png")
TIMEOUT = 60


def differences(committed, fresh):
    """The size of each, or where their pixels differ: (count, (left, top, right, bottom))."""
    width, height, committed_pixels = read_rgba(committed)
    fresh_width, fresh_height, fresh_pixels = read_rgba(fresh)
    if (width, height) != (fresh_width, fresh_height):
        return f"{fresh_width}x{fresh_height}, not {width}x{height}"
    places = [i for i, (a, b) in enumerate(zip(committed_pixels, fresh_pixels)) if a != b]
    if not places:
        return None
    xs, ys = [i % width for i in places], [i // width for i in places]
    return f"{len(places)} pixels differ, within ({min(xs)}, {min(ys)}) to ({max(xs)}, {max(ys)})"


class ScreenshotTest(unittest.TestCase):
    def test_a_fresh_rendering_is_the_committed_picture(self):
        # clang-format off
        rows = [
            # name, the environment the tool runs in
            ("this_environment", {**os.environ, "QT_QPA_PLATFORM": "offscreen"}),
            ("clean_environment", {"PATH": os.environ["PATH"], "QT_QPA_PLATFORM": "offscreen"}),
        ]
        # clang-format on
        for name, environment in rows:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                ran = subprocess.run([TOOL, folder], env=environment, capture_output=True, text=True, timeout=TIMEOUT)
                self.assertEqual(ran.returncode, 0, ran.stderr)
                for picture in PICTURES:
                    fresh = os.path.join(folder, picture)
                    difference = differences(os.path.join(DOCS, picture), fresh)
                    if difference:
                        os.makedirs(ARTIFACTS, exist_ok=True)
                        kept = shutil.copy(fresh, os.path.join(ARTIFACTS, f"{name}-{picture}"))
                        self.fail(f"{picture} rendered afresh ({kept}): {difference}")


if __name__ == "__main__":
    TOOL, DOCS, ARTIFACTS = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main()
