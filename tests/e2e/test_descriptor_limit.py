"""Few file descriptors: the window and the error box paint whatever the limit, or the program says in
one line why it cannot and exits with 1; it never stays on the screen as a frame it does not draw."""

import os
import resource
import subprocess

from desktop.numeri_program import Atspi, WINDOW_CAPTION, children, extents
from desktop.process_ending import GRACE_PERIOD
from desktop.screen_image import ScreenImage
from desktop.screen_text import read_line
from desktop.servers import end_with_parent
from desktop.wait_until import TIMEOUT, wait_until
from desktop.x_tools import screenshot, window_geometry

from number_files import write_number_file
from numeri_test_case import ARTIFACTS_DIRECTORY, NumeriTestCase, main

# Label7's background (clLime): on the screen only once the window has drawn itself.
LABEL7_FACE = (0, 255, 0)
# Every limit up to where the window comes up on every desktop, and two above it.
START_LIMITS = [*range(4, 25), 32, 64]


def labels_of(accessible):
    """The texts of the labels inside an accessible, with where each is on the screen."""
    found = {}
    for child in children(accessible):
        if child.get_role() == Atspi.Role.LABEL:
            found[child.get_name()] = extents(child)
        found.update(labels_of(child))
    return found


def limited_to(limit):
    def set_up_child():
        end_with_parent()
        resource.setrlimit(resource.RLIMIT_NOFILE, (limit, limit))

    return set_up_child


class DescriptorLimitTest(NumeriTestCase):
    def start_limited(self, limit):
        """Starts the program with at most `limit` descriptors; returns the process and its log's path."""
        log_path = self.session.path(f"numeri-limit-{limit}.log")
        with open(log_path, "wb") as log:
            process = subprocess.Popen(
                [os.environ["NUMERI_PROGRAM"]],
                stdin=subprocess.DEVNULL,
                stdout=log,
                stderr=log,
                cwd=self.session.directory,
                env=self.session.env,
                preexec_fn=limited_to(limit),
            )
        self.addCleanup(self.end, process)
        return process, log_path

    @staticmethod
    def end(process):
        if process.poll() is None:
            process.kill()
            process.wait(GRACE_PERIOD)

    def shown(self, process):
        """What the process shows: its exit code once it has ended, else its windows, the commonest
        colours on the screen in the last of them, and whether Label7's face is among those."""
        if process.poll() is not None:
            return {"ended": process.returncode}
        found = subprocess.run(
            ["xdotool", "search", "--pid", str(process.pid), "--name", f"^{WINDOW_CAPTION}$"],
            capture_output=True,
            text=True,
            timeout=TIMEOUT,
        ).stdout.split()
        seen = {"windows": found, "drawn": False}
        for window in found:
            x, y, width, height = window_geometry(window)
            left, top = max(x, 0), max(y, 0)
            right = min(x + width, self.session.screen_size[0])
            bottom = min(y + height, self.session.screen_size[1])
            if right <= left or bottom <= top:
                continue
            picture = ScreenImage(screenshot(self.session.path("screen.ppm")))
            colours = picture.colours((left, top, right - left, bottom - top))
            seen["colours"] = colours.most_common(3)
            if LABEL7_FACE in colours:
                seen["drawn"] = True
                return seen
        return seen

    def test_at_any_limit_the_window_paints_or_the_program_says_why_and_exits_with_1(self):
        outcomes = {}
        for limit in START_LIMITS:
            with self.subTest(limit=limit):
                process, log_path = self.start_limited(limit)
                try:
                    wait_until(
                        lambda: self.shown(process),
                        "the window drawn or the program ended",
                        lambda seen: "ended" in seen or seen["drawn"],
                    )
                except AssertionError as neither:
                    os.makedirs(ARTIFACTS_DIRECTORY, exist_ok=True)
                    name = f"limit-{limit}-{self.session.desktop.name}.ppm"
                    picture = screenshot(os.path.join(ARTIFACTS_DIRECTORY, name))
                    self.fail(f"{neither}; screen {picture}")
                self.end(process)
                with open(log_path, errors="replace") as log:
                    said = log.read()
                if process.returncode == -9:
                    outcomes[limit] = "drawn"
                    continue
                outcomes[limit] = "refused"
                self.assertEqual(process.returncode, 1, said)
                self.assertEqual(len(said.splitlines()), 1, said)
                self.assertIn("file descriptors", said)
        self.assertEqual(outcomes.get(START_LIMITS[-1]), "drawn", outcomes)

    def test_with_no_descriptor_free_the_box_paints_and_the_window_reads_once_they_are_free(self):
        write_number_file(self.session.path("ten.bin"), [7, -1, 2147483647, -2147483648, 0, 42, 1000000, -99, 5, 12])
        self.start(cwd=self.session.directory)
        self.program.type_into("Edit1", "ten.bin")
        self.program.type_into("Edit4", "1")
        pid = self.program.process.pid
        soft, hard = resource.prlimit(pid, resource.RLIMIT_NOFILE)
        # Below every descriptor the program holds besides the standard three, the spare among them.
        resource.prlimit(pid, resource.RLIMIT_NOFILE, (3, hard))
        try:
            self.program.press("Button1")
            box = self.program.wait_for_error_box()
            self.assertEqual(box.text, "Too many open files.")
            picture = ScreenImage(screenshot(self.session.path("box.ppm")))
            # The suite runs under several desktops side by side: each keeps a crop of its own.
            crop = os.path.join(ARTIFACTS_DIRECTORY, f"no-descriptor-box-{self.session.desktop.name}.pgm")
            shown = read_line(picture, labels_of(box.accessible)[box.text], crop)
            self.assertEqual(shown, "Too many open files.", "the box's text as drawn")
            self.program.close_error_box(box)
        finally:
            resource.prlimit(pid, resource.RLIMIT_NOFILE, (soft, hard))
        self.assertEqual(self.program.press("Button1"), 1)
        self.assertEqual((self.program.text("Edit2"), self.program.text("Edit3")), ("10", "7"))


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "no_window_manager": [DescriptorLimitTest],
    "openbox": [DescriptorLimitTest],
    "xfwm4": [DescriptorLimitTest],
    "kwin_x11": [DescriptorLimitTest],
    "mutter": [DescriptorLimitTest],
    "fluxbox": [DescriptorLimitTest],
}


if __name__ == "__main__":
    main()
