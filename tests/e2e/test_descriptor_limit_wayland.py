"""Few file descriptors on Wayland: with every descriptor taken, the error box still comes up and is
drawn, again and again, and the window reads once descriptors are free; with none free at all to
draw a box in, the program says so in one line and exits with 1. A module of its own: the
accessibility library keeps to the first bus it finds, and the X suite's session has another."""

import os
import resource

from desktop.png_picture import PngPicture
from desktop.wait_until import wait_until

from number_files import write_number_file
from numeri_test_case import main
from test_wayland import NUMBERS, WaylandSessionTest, setUpModule  # noqa: F401 (unittest calls setUpModule)


def lowest_free_descriptor(pid):
    taken = {int(descriptor) for descriptor in os.listdir(f"/proc/{pid}/fd")}
    return next(descriptor for descriptor in range(len(taken) + 1) if descriptor not in taken)


def stop_icon_drawn(picture, frame):
    """Whether the box's area shows the red of its stop icon."""
    x, y, width, height = frame
    return any(
        red > 180 and green < 80 and blue < 80
        for red, green, blue, _ in (
            picture.pixel(column, row)
            for row in range(max(y, 0), min(y + height, picture.height))
            for column in range(max(x, 0), min(x + width, picture.width))
        )
    )


class DescriptorLimitWaylandTest(WaylandSessionTest):
    def start_reading_ten(self):
        write_number_file(os.path.join(self.folder, "ten.bin"), NUMBERS)
        self.start()
        self.program.type_into("Edit1", "ten.bin")
        self.program.type_into("Edit4", "1")
        return self.program.process.pid

    def test_with_every_descriptor_taken_a_box_comes_up_drawn_and_the_window_reads_once_they_are_free(self):
        pid = self.start_reading_ten()
        soft, hard = resource.prlimit(pid, resource.RLIMIT_NOFILE)
        resource.prlimit(pid, resource.RLIMIT_NOFILE, (lowest_free_descriptor(pid), hard))
        try:
            # A second box while descriptors are still short: the first gave back what it used.
            for attempt in ("first", "second"):
                with self.row(f"{attempt}_box"):
                    self.program.press("Button1")
                    box = self.program.wait_for_error_box()
                    self.assertEqual(box.text, "Too many open files.")
                    (shown,) = self.on_screen(box.title)
                    picture = PngPicture(self.program.screenshot())
                    self.assertTrue(stop_icon_drawn(picture, shown.frame), f"the box's stop icon in {shown.frame}")
                    self.program.close_error_box(box)
                    self.wait_off_screen(box.title)
        finally:
            resource.prlimit(pid, resource.RLIMIT_NOFILE, (soft, hard))
        self.program.press("Button1")
        wait_until(lambda: self.program.text("Edit3"), "the number read", lambda shown: shown == "7")
        self.assertEqual(self.program.text("Edit2"), "10")

    def test_with_no_descriptor_free_to_draw_a_box_the_program_says_why_in_one_line_and_exits_with_1(self):
        pid = self.start_reading_ten()
        _, hard = resource.prlimit(pid, resource.RLIMIT_NOFILE)
        # Below every descriptor the program holds besides the standard three, the spares among them.
        resource.prlimit(pid, resource.RLIMIT_NOFILE, (3, hard))
        self.program.press("Button1")
        self.assertEqual(self.program.wait_for_exit(), 1, self.program.log())
        said = [line for line in self.program.log().splitlines() if "error box" in line]
        self.assertEqual(said, ["numeri: no file descriptor free to show the error box: Too many open files."])


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "weston": [DescriptorLimitWaylandTest],
}


if __name__ == "__main__":
    main()
