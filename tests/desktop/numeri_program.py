"""numeri run as a separate process, driven with real X input and read through the accessibility bus.

Controls are found the way a screen reader finds them: by role and accessible name (each field is
named by the label that names it), and every text is read back over AT-SPI.
"""

import os
import subprocess
import time
from dataclasses import dataclass

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from desktop.process_ending import GRACE_PERIOD  # noqa: E402
from desktop.servers import end_with_parent  # noqa: E402
from desktop.wait_until import TIMEOUT, wait_until  # noqa: E402
from desktop.x_tools import keyboard_window, screenshot, xdotool  # noqa: E402

WINDOW_CAPTION = "Legge File di numri casuali"
FIELDS = {
    "Edit1": "File da leggere",
    "Edit2": "N° Numeri Casuali=",
    "Edit3": "Numero letto:",
    "Edit4": "Visualizza l'elemento N°",
}
LABELS = {
    "Label7": "VELDRANO",
    "Label8": "Legge da File di numeri casuali",
    "Label1": "File da leggere",
    "Label4": "Visualizza l'elemento N°",
    "Label2": "N° Numeri Casuali=",
    "Label3": "Numero letto:",
}
BUTTONS = {"Button1": "LEGGI", "Button2": "<-- Esci"}
# Where Tab takes the focus, from the file name field round to it again.
TAB_ORDER = ["Edit1", "Edit2", "Edit3", "Button1", "Button2", "Edit4"]
ROLES = {
    **{name: Atspi.Role.TEXT for name in FIELDS},
    **{name: Atspi.Role.LABEL for name in LABELS},
    **{name: Atspi.Role.PUSH_BUTTON for name in BUTTONS},
}
ACCESSIBLE_NAMES = {**FIELDS, **LABELS, **BUTTONS}
BOX_ROLES = (Atspi.Role.ALERT, Atspi.Role.DIALOG)


def children(accessible):
    """Its children as they are now; one that goes away while they are asked for is left out."""
    accessible.clear_cache()
    found = [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]
    return [child for child in found if child is not None]


def extents(accessible):
    box = accessible.get_extents(Atspi.CoordType.SCREEN)
    return (box.x, box.y, box.width, box.height)


def centre(accessible):
    x, y, width, height = extents(accessible)
    return x + width // 2, y + height // 2


def has_state(accessible, state):
    accessible.clear_cache()
    return accessible.get_state_set().contains(state)


@dataclass
class ErrorBox:
    title: str
    text: str
    buttons: list
    accessible: object

    def __str__(self):
        return f"box {self.title!r}: {self.text!r} {self.buttons}"


def end_with_parent_closing_stdin():
    end_with_parent()
    os.close(0)


class NumeriProgram:
    """One run of the program, from start to exit."""

    def __init__(self, session, bells, program=None, stdin=subprocess.DEVNULL, cwd=None, close_stdin=False):
        self.session = session
        self.bells = bells
        self.program = program or os.environ["NUMERI_PROGRAM"]
        self._log_path = session.path(f"numeri-{time.monotonic_ns()}.log")
        with open(self._log_path, "wb") as log:
            self.process = subprocess.Popen(
                self._command(),
                stdin=stdin,
                stdout=log,
                stderr=log,
                cwd=cwd,
                env=session.env,
                preexec_fn=end_with_parent_closing_stdin if close_stdin else end_with_parent,
            )
        self.application = wait_until(self._find_application, "the program on the accessibility bus")
        self.window = wait_until(self._find_window, "the window on the accessibility bus")
        self.controls = {name: self._find_control(name) for name in ROLES}
        self.x_window = wait_until(self._find_x_window, "the window on the X display")

    def _command(self):
        if os.geteuid() != 0:
            return [self.program]
        # Root would open a read-only file for writing anyway. Without the override capabilities
        # it meets file permissions as any user does, so "File access denied" is reachable.
        return ["setpriv", "--inh-caps=-all", "--bounding-set=-dac_override,-dac_read_search", "--", self.program]

    def _find_application(self):
        desktop = Atspi.get_desktop(0)
        for application in children(desktop):
            if application.get_process_id() == self.process.pid:
                return application
        if self.process.poll() is not None:
            raise AssertionError(f"the program ended at start with code {self.process.returncode}:\n" + self.log())
        return None

    def _find_window(self):
        for window in children(self.application):
            if window.get_role() not in BOX_ROLES and window.get_child_count() > 0:
                return window
        return None

    def _find_control(self, name):
        matches = [
            child
            for child in children(self.window)
            if child.get_role() == ROLES[name] and child.get_name() == ACCESSIBLE_NAMES[name]
        ]
        if len(matches) != 1:
            raise AssertionError(
                f"expected one {ROLES[name].value_nick} named {ACCESSIBLE_NAMES[name]!r} "
                f"for {name}, found {len(matches)}"
            )
        return matches[0]

    def _find_x_window(self):
        windows = self.x_windows_titled(WINDOW_CAPTION)
        return windows[0] if len(windows) == 1 else None

    def x_windows_titled(self, title):
        """The program's X windows on screen whose title is `title`, as xdotool finds them."""
        search = ["search", "--all", "--onlyvisible", "--pid", str(self.process.pid), "--name", f"^{title}$"]
        return subprocess.run(["xdotool", *search], capture_output=True, text=True, timeout=TIMEOUT).stdout.split()

    def box_x_window(self, box):
        """The X window of the box up, once the window manager shows it: the box can be on the
        accessibility bus before that."""
        (window,) = wait_until(lambda: self.x_windows_titled(box.title), "the box on the X display")
        return int(window)

    # What a user sees.

    def caption(self):
        self.window.clear_cache()
        return self.window.get_name()

    def text(self, field):
        return Atspi.Text.get_text(self.controls[field], 0, -1)

    def fields(self):
        return {name: self.text(name) for name in FIELDS}

    def focused_control(self):
        focused = [name for name, control in self.controls.items() if has_state(control, Atspi.StateType.FOCUSED)]
        return focused[0] if len(focused) == 1 else focused or None

    def window_active(self):
        return has_state(self.window, Atspi.StateType.ACTIVE)

    def error_boxes(self):
        boxes = []
        for window in children(self.application):
            if window.get_role() in BOX_ROLES:
                parts = self._descendants(window)
                boxes.append(
                    ErrorBox(
                        title=window.get_name(),
                        text="\n".join(
                            part.get_name() for part in parts if part.get_role() == Atspi.Role.LABEL and part.get_name()
                        ),
                        buttons=[part.get_name() for part in parts if part.get_role() == Atspi.Role.PUSH_BUTTON],
                        accessible=window,
                    )
                )
        return boxes

    def error_box(self):
        """The one error box up, or None; more than one at a time is a fault."""
        boxes = self.error_boxes()
        if len(boxes) > 1:
            raise AssertionError("more than one box is up: " + ", ".join(map(str, boxes)))
        return boxes[0] if boxes else None

    def wait_for_keyboard(self, window, what):
        """Waits until the X server sends the keys typed to `window`. A window manager hands the
        keyboard over as windows come and go, after the program has already taken it as given."""
        wait_until(keyboard_window, what, lambda focused: focused == int(window))

    def box_content_top(self, box):
        """Where on the screen the box's content begins: its icon, text and button, below any
        title bar."""
        return min(
            extents(part)[1]
            for part in self._descendants(box.accessible)
            if part.get_role() in (Atspi.Role.IMAGE, Atspi.Role.LABEL, Atspi.Role.PUSH_BUTTON)
        )

    def _descendants(self, accessible):
        found = []
        for child in children(accessible):
            found.append(child)
            found.extend(self._descendants(child))
        return found

    def extents(self, control):
        return extents(self.controls[control])

    # What a user does.

    def click(self, control):
        x, y = centre(self.controls[control])
        xdotool("mousemove", x, y, "click", "1")

    def type_into(self, field, text):
        """Clicks into the field, selects what it holds and types `text` over it."""
        x, y = centre(self.controls[field])
        if text:
            xdotool("mousemove", x, y, "click", "1", "key", "ctrl+a", "type", "--delay", "2", "--", text)
        else:
            xdotool("mousemove", x, y, "click", "1", "key", "ctrl+a", "BackSpace")
        self.settle()

    def key(self, *keys):
        xdotool("key", *keys)
        return self.settle()

    def press(self, button):
        """Clicks the button; returns how many bells rang until the program had handled it."""
        before = self.settle()
        self.click(button)
        return self.settle() - before

    def settle(self):
        """Waits until the program has handled the input sent so far; returns the bells rung up to then.

        Qt answers a ping as it reads its X events, and hands the input it read to the widgets only
        once it has read all that has come in: under load a second ping comes in and is answered
        before the input it follows has been handled. A call over the accessibility bus is answered
        on the program's thread between two such rounds, so once it returns the input read before
        the first ping has been handled; a last ping then brings in the bells rung meanwhile.
        """
        self.bells.bells_after_ping(self.x_window)
        Atspi.Text.get_text(self.controls["Edit1"], 0, 0)
        return self.bells.bells_after_ping(self.x_window)

    def wait_for_error_box(self):
        return wait_until(self.error_box, "an error box")

    def close_error_box(self, box):
        x, y = centre(self._ok_button(box))
        xdotool("mousemove", x, y, "click", "1")
        self.wait_for_no_box()

    def wait_for_no_box(self):
        """Waits until the program shows no error box."""
        wait_until(self._no_box_left, "the error box to close")

    def _no_box_left(self):
        # Only the program's windows, not the box's parts: those leave the bus before the box does,
        # and one asked for as it goes answers with an error.
        try:
            return not any(window.get_role() in BOX_ROLES for window in children(self.application))
        except GLib.GError:
            return False

    def _ok_button(self, box):
        ok = [
            part
            for part in self._descendants(box.accessible)
            if part.get_role() == Atspi.Role.PUSH_BUTTON and part.get_name() == "OK"
        ]
        if len(ok) != 1:
            raise AssertionError(f"{box} has no single OK button")
        return ok[0]

    def close_error_boxes(self):
        """Closes whatever boxes a failed check left up, so that the next case starts clean."""
        for box in self.error_boxes():
            self.close_error_box(box)

    # The process.

    def wait_for_exit(self):
        try:
            return self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end") from None

    def open_descriptors_of(self, path):
        """The program's descriptors that refer to the file at `path`."""
        wanted = os.stat(path)
        descriptors = []
        directory = f"/proc/{self.process.pid}/fd"
        for descriptor in os.listdir(directory):
            try:
                target = os.stat(os.path.join(directory, descriptor))
            except FileNotFoundError:
                continue
            if (target.st_dev, target.st_ino) == (wanted.st_dev, wanted.st_ino):
                descriptors.append(descriptor)
        return descriptors

    def log(self):
        with open(self._log_path, errors="replace") as log:
            return log.read()

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(GRACE_PERIOD)

    def describe(self, artifacts_directory):
        """What the program shows now, for the message of a failing test."""
        lines = []
        if self.process.poll() is not None:
            lines.append(f"the program has ended with code {self.process.returncode}")
        else:
            try:
                lines.append(
                    f"window {self.caption()!r}, active {self.window_active()}, " f"focus {self.focused_control()}"
                )
                lines.extend(f"  {name} = {text!r}" for name, text in self.fields().items())
                lines.extend(f"  {box}" for box in self.error_boxes())
            except Exception as error:  # what is left to see, when the program is half gone
                lines.append(f"  cannot read the window: {error}")
        os.makedirs(artifacts_directory, exist_ok=True)
        picture = os.path.join(artifacts_directory, f"screen-{os.getpid()}-{time.monotonic_ns()}.ppm")
        try:
            lines.append(f"screenshot: {screenshot(picture)}")
        except subprocess.CalledProcessError:
            lines.append("no screenshot")
        log = self.log()
        if log:
            lines.append("program output:\n" + log)
        return "\n".join(lines)
