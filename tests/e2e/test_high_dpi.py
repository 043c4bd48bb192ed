"""The window on screens of high density, measured from the pixels drawn: at each density every
control sits at its stored place scaled, and every caption ends inside its label, before the
field it names, as wide as at 96 dpi scaled."""

import collections
import subprocess

from desktop.screen_image import ScreenImage
from desktop.wait_until import TIMEOUT
from desktop.x_tools import screenshot, xdotool

from numeri_test_case import NumeriTestCase, main

FACE, WHITE = (239, 239, 239), (255, 255, 255)
AQUA, LIME, YELLOW = (0, 255, 255), (0, 255, 0), (255, 255, 0)
STORED_PLACE, STORED_CLIENT_SIZE = (214, 221), (433, 273)
LABELS = {
    # name: stored rectangle, background, the field it names
    "Label7": ((120, 0, 167, 24), LIME, None),
    "Label8": ((104, 24, 295, 24), YELLOW, None),
    "Label1": ((24, 64, 143, 24), AQUA, "Edit1"),
    "Label4": ((24, 96, 225, 24), AQUA, "Edit4"),
    "Label2": ((8, 152, 183, 24), AQUA, "Edit2"),
    "Label3": ((0, 200, 127, 24), AQUA, "Edit3"),
}
FIELDS = {
    "Edit1": (168, 64, 233, 32),
    "Edit4": (248, 96, 57, 32),
    "Edit2": (192, 152, 73, 32),
    "Edit3": (128, 192, 177, 32),
}
BUTTONS = {"Button1": (16, 120, 65, 33), "Button2": (0, 240, 73, 25)}
# A control may sit a pixel off where its scaled edge falls between two pixels.
ROUNDING = 1

Box = collections.namedtuple("Box", "left top right bottom")  # right and bottom exclusive


def scaled(rectangle, factor, origin):
    x, y, width, height = rectangle
    return Box(
        origin[0] + round(x * factor),
        origin[1] + round(y * factor),
        origin[0] + round((x + width) * factor),
        origin[1] + round((y + height) * factor),
    )


def near(measured, expected):
    return all(abs(a - b) <= ROUNDING for a, b in zip(measured, expected))


class Picture:
    """A screenshot, measured inside the window's client area only."""

    def __init__(self, path, window):
        self.image = ScreenImage(path)
        self.window = window

    def inside(self, x, y):
        return self.window.left <= x < self.window.right and self.window.top <= y < self.window.bottom

    def region(self, start, colour):
        """The bounding box of the area of `colour` that holds the point `start`."""
        if self.image.pixel(*start) != colour:
            return None
        seen, todo = {start}, [start]
        while todo:
            x, y = todo.pop()
            for neighbour in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if neighbour not in seen and self.inside(*neighbour) and self.image.pixel(*neighbour) == colour:
                    seen.add(neighbour)
                    todo.append(neighbour)
        xs, ys = [x for x, _ in seen], [y for _, y in seen]
        return Box(min(xs), min(ys), max(xs) + 1, max(ys) + 1)

    def ink(self, box, drawn):
        """The bounding box of the pixels inside `box` for which `drawn` holds."""
        points = [
            (x, y)
            for y in range(box.top, box.bottom)
            for x in range(box.left, box.right)
            if self.inside(x, y) and drawn(self.image.pixel(x, y))
        ]
        if not points:
            return None
        xs, ys = [x for x, _ in points], [y for _, y in points]
        return Box(min(xs), min(ys), max(xs) + 1, max(ys) + 1)

    def frame_left(self, inner):
        """The left edge of the frame around the white `inner` box: walking left from it across the
        frame, to where the window's face or a label shows."""
        x, y = inner.left, (inner.top + inner.bottom) // 2
        while self.inside(x - 1, y) and self.image.pixel(x - 1, y) not in (FACE, AQUA):
            x -= 1
        return x


class DensityTest(NumeriTestCase):
    # Room for the window at twice its size, at twice its place.
    screen_size = (1400, 1050)

    def setUp(self):
        self.addCleanup(self.end_at_96_dpi)

    def start_at(self, scale_factor=None, xft_dpi=None):
        # A row that failed left its program running.
        self.end_at_96_dpi()
        environment = self.session.env
        if scale_factor is not None:
            environment["QT_SCALE_FACTOR"] = str(scale_factor)
        if xft_dpi is not None:
            # As a desktop publishes its font resolution; the bell counter's connection keeps the
            # X server from dropping it.
            subprocess.run(
                [
                    "xprop",
                    "-root",
                    "-f",
                    "RESOURCE_MANAGER",
                    "8s",
                    "-set",
                    "RESOURCE_MANAGER",
                    f"Xft.dpi:\t{xft_dpi}\n",
                ],
                env=environment,
                check=True,
                timeout=TIMEOUT,
            )
        # Qt follows a change of the resources while it runs, so they go only with the program.
        self.start()
        # The pointer off the window, so no control shows it hovered.
        xdotool("mousemove", self.session.screen_size[0] - 1, self.session.screen_size[1] - 1)
        self.program.settle()

    def end_at_96_dpi(self):
        if self.program:
            self.program.end()
        self.session.env.pop("QT_SCALE_FACTOR", None)
        subprocess.run(
            ["xprop", "-root", "-remove", "RESOURCE_MANAGER"], env=self.session.env, check=True, timeout=TIMEOUT
        )

    def measure(self):
        geometry = dict(
            line.split("=")
            for line in subprocess.run(
                ["xdotool", "getwindowgeometry", "--shell", self.program.x_window],
                check=True,
                capture_output=True,
                text=True,
                timeout=TIMEOUT,
            ).stdout.split()
        )
        x, y, width, height = (int(geometry[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))
        window = Box(x, y, x + width, y + height)
        return window, Picture(screenshot(self.session.path("density.ppm")), window)

    def caption_widths(self, picture, factor):
        widths = {}
        for name, (stored, background, _) in LABELS.items():
            corner = scaled(stored, factor, (picture.window.left, picture.window.top))
            label = picture.region((corner.left, corner.top), background)
            widths[name] = picture.ink(label, lambda colour: colour != background)
        return widths

    def test_every_control_sits_at_its_scaled_place_and_every_caption_fits(self):
        self.start_at()
        _, picture = self.measure()
        at_96_dpi = {name: ink.right - ink.left for name, ink in self.caption_widths(picture, 1).items()}
        self.end_at_96_dpi()

        rows = [
            # name, scale factor the user sets, Xft.dpi the desktop sets, factor on screen
            ("scale_factor_1.25", 1.25, None, 1.25),
            ("scale_factor_1.5", 1.5, None, 1.5),
            ("scale_factor_2", 2, None, 2),
            ("xft_dpi_144", None, 144, 1.5),
        ]
        for name, scale_factor, xft_dpi, factor in rows:
            with self.row(name):
                self.start_at(scale_factor, xft_dpi)
                window, picture = self.measure()
                place = tuple(round(value * factor) for value in STORED_PLACE)
                size = tuple(round(value * factor) for value in STORED_CLIENT_SIZE)
                self.assertTrue(
                    near(
                        (window.left, window.top, window.right - window.left, window.bottom - window.top),
                        (*place, *size),
                    ),
                    f"window {window}, expected at {place}, {size}",
                )
                origin = (window.left, window.top)
                fields = {}
                for field, stored in FIELDS.items():
                    expected = scaled(stored, factor, origin)
                    white = picture.region(
                        ((expected.left + expected.right) // 2, (expected.top + expected.bottom) // 2), WHITE
                    )
                    self.assertIsNotNone(white, f"{field}: no white in its middle")
                    fields[field] = left = picture.frame_left(white)
                    # Its frame stands at the scaled left edge; the fields above and below it
                    # touch it, so elsewhere the white inside it is measured: within the scaled
                    # rectangle, short of each edge by no more than a frame.
                    frame = 3 * factor
                    inside = (
                        expected.top <= white.top <= expected.top + frame
                        and expected.right - frame <= white.right <= expected.right
                        and expected.bottom - frame <= white.bottom <= expected.bottom
                    )
                    self.assertTrue(
                        abs(left - expected.left) <= ROUNDING and inside,
                        f"{field} drawn from {left}, white {white}, expected {expected}",
                    )
                for button, stored in BUTTONS.items():
                    expected = scaled(stored, factor, origin)
                    # Its frame and face are greys other than the window's; labels and captions
                    # around it are coloured.
                    frame = picture.ink(
                        Box(*(edge + grow for edge, grow in zip(expected, (-3, -3, 3, 3)))),
                        lambda colour: colour[0] == colour[1] == colour[2] != FACE[0] and colour[0] > 64,
                    )
                    self.assertTrue(near(frame, expected), f"{button} drawn at {frame}, expected {expected}")
                for label, (stored, background, field) in LABELS.items():
                    expected = scaled(stored, factor, origin)
                    drawn = picture.region((expected.left, expected.top), background)
                    self.assertIsNotNone(drawn, f"{label}: not at its corner {expected[:2]}")
                    self.assertTrue(near(drawn[:2], expected[:2]), f"{label} drawn at {drawn}, expected {expected}")
                    self.assertLessEqual(drawn.right, expected.right + ROUNDING, f"{label} wider than stored")
                    self.assertLessEqual(drawn.bottom, expected.bottom + ROUNDING, f"{label} taller than stored")
                    caption = picture.ink(drawn, lambda colour: colour != background)
                    # A caption cut at its label's edge would be narrower than at 96 dpi scaled.
                    self.assertGreaterEqual(
                        caption.right - caption.left,
                        at_96_dpi[label] * factor - 1 - factor,
                        f"{label}: caption {caption} cut in its label {drawn}",
                    )
                    if field:
                        self.assertLessEqual(
                            drawn.right, fields[field], f"{label} {drawn} reaches into {field} {fields[field]}"
                        )
                self.end_at_96_dpi()


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "no_window_manager": [DensityTest],
}


if __name__ == "__main__":
    main()
