"""numeri on a Wayland desktop: it opens there natively, names its desktop entry, reads through the
window and rings the bell as one new stream on the sound server per successful read, under weston;
and under each compositor, as that compositor shows them, its window has
its frame and every control whole, its error box opens over it as its modal dialog with its title
whole, and closing the window ends it; under GNOME Shell, the wait cursor shows where the pointer is
while a request runs, in the shell's own screenshots."""

import contextlib
import glob
import hashlib
import os
import re
import tempfile
import unittest

from desktop.numeri_program import ROLES, WINDOW_CAPTION, extents
from desktop.png_picture import PngPicture, read_rgba
from desktop.session import Session
from desktop.sound_streams import PlaybackStreams
from desktop.thread_starving import starving
from desktop.title_bar import read_title_bar
from desktop.wait_until import wait_until
from desktop.wayland_program import WaylandProgram

from number_files import write_number_file
from numeri_test_case import ARTIFACTS_DIRECTORY, NumeriTestCase, main
from test_busy_cursor import ReadLease

NUMBERS = [7, -1, 2147483647, -2147483648, 0, 42, 1000000, -99, 5, 123456789]
DESKTOP_ENTRIES = os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "*.desktop")
AQUA, LIME, YELLOW = (0, 255, 255), (0, 255, 0), (255, 255, 0)
# A frame's bottom edge, a few pixels at most, kept out of what is read as the title bar.
BOTTOM_EDGE = 4
STORED_FRAME_SIZE = (441, 300)
# Where the compositor draws the frame, no protocol tells the client how thick it is: the client
# area is what a classic frame would leave.
CLIENT_AREA_WITHOUT_A_FRAME = (433, 273)
# Qt's Wayland plugin reads the display in a thread of its own, the first of its threads of that name
# (the kernel keeps 15 characters of it).
QT_DISPLAY_READING_THREAD = "WaylandEventThr"
# The square around the pointer that holds any cursor's picture, whatever its hot spot.
CURSOR_REACH = 32


def setUpModule():
    # One session for every class here: the accessibility library keeps to the first bus it finds.
    WaylandSessionTest.session = unittest.enterModuleContext(Session(NumeriTestCase.desktop, screen_size=(640, 480)))


class WaylandSessionTest(NumeriTestCase):
    """The tests on the module's session; no X server, so no X bell to count."""

    @classmethod
    def setUpClass(cls):
        pass

    def setUp(self):
        directory = tempfile.TemporaryDirectory(dir=self.session.directory)
        self.addCleanup(directory.cleanup)
        self.folder = directory.name

    def start(self):
        self.program = WaylandProgram(self.session, cwd=self.folder)
        self.addCleanup(self.program.end)

    def on_screen(self, *titles):
        """The windows of those titles as the compositor shows them, all at one moment, once it
        shows each with a picture: a compositor may know a window before it has one."""

        def pictured(windows):
            return all(title in windows and windows[title].frame[2] > 0 for title in titles)

        windows = wait_until(self.session.desktop.windows, f"{titles} on the screen", pictured)
        return [windows[title] for title in titles]

    def wait_off_screen(self, title):
        wait_until(self.session.desktop.windows, f"{title!r} off the screen", lambda windows: title not in windows)


class CompositorTest(WaylandSessionTest):
    """What the compositor shows of the window and the box, and how it ends them."""

    def show_error_box(self):
        self.program.type_into("Edit1", "missing.bin")
        self.program.type_into("Edit4", "1")
        self.program.press("Button1")
        return self.program.wait_for_error_box()

    def test_the_window_has_its_stored_size_where_known_and_every_control_whole(self):
        self.start()
        (window,) = self.on_screen(WINDOW_CAPTION)
        _, _, client_width, client_height = extents(self.program.window)
        if window.decorated:
            self.assertEqual((client_width, client_height), CLIENT_AREA_WITHOUT_A_FRAME)
            self.assertTrue(window.frame[2] >= client_width and window.frame[3] >= client_height, window)
        else:
            self.assertEqual(window.frame[2:], STORED_FRAME_SIZE)
        client_x, client_y, _, _ = extents(self.program.window)
        for control in ROLES:
            with self.row(control):
                x, y, width, height = self.program.extents(control)
                self.assertTrue(
                    x >= client_x
                    and y >= client_y
                    and x + width <= client_x + client_width
                    and y + height <= client_y + client_height,
                    f"{(x, y, width, height)} in the client area {extents(self.program.window)}",
                )

    def test_the_error_box_opens_over_its_window_as_its_modal_dialog(self):
        if not self.session.desktop.places_dialogs_over_their_windows:
            self.skipTest("the compositor places a dialog where it places any new window")
        self.start()
        # Each box is a new surface, and each is the window's modal dialog.
        for name in ("first_box", "second_box"):
            with self.row(name):
                box = self.show_error_box()
                window, box_window = self.on_screen(WINDOW_CAPTION, box.title)
                self.program.close_error_box(box)
                # So that the next box read is not this one going.
                self.wait_off_screen(box.title)
                x, y, width, height = box_window.frame
                left, top, window_width, window_height = window.frame
                self.assertTrue(
                    left <= x and top <= y and x + width <= left + window_width and y + height <= top + window_height,
                    f"the box at {box_window.frame}, its window at {window.frame}",
                )
                # Where the compositor keeps whose window the box is, and whether it may be minimised.
                offers_to_minimise = self.session.desktop.offers_to_minimise_dialogs
                if offers_to_minimise is not None:
                    self.assertEqual((box_window.parent, box_window.minimizable), (WINDOW_CAPTION, offers_to_minimise))

    def test_the_error_box_shows_its_title_whole_and_a_close_button_alone(self):
        self.start()
        box = self.show_error_box()
        (box_window,) = self.on_screen(box.title)
        if box_window.decorated:
            self.skipTest("the compositor draws the box's title bar")
        # Qt draws the frames here, where the box was seen with minimise and maximise buttons and
        # its title cut short of them. The box's parts stand where Qt places them in its client
        # area; the compositor's place is that of the whole surface, Qt's frame included, whose
        # sides are all the difference.
        x, y, width, height = box_window.frame
        box_top, client_height = extents(box.accessible)[1], extents(box.accessible)[3]
        content_top = self.program.box_content_top(box) - box_top
        band = (x, y, width, height - client_height + content_top - BOTTOM_EDGE)

        def title_bar():
            picture = PngPicture(self.program.screenshot())
            return read_title_bar(
                picture, band, f"{ARTIFACTS_DIRECTORY}/box-title-wayland-{self.session.desktop.name}.pgm"
            )

        # The compositor may list the box before its first picture is drawn, and a shell that
        # animates it draws the window below through it meanwhile: only the box's own title is
        # the box's title bar.
        title_bar = wait_until(title_bar, "the box's title in its title bar", lambda bar: bar.title == box.title)
        self.program.close_error_box(box)
        self.assertEqual(
            (title_bar.title, len(title_bar.buttons)),
            (box.title, 1),
            f"buttons right of the title at {title_bar.buttons}",
        )

    def press_esci(self):
        self.program.press("Button2")

    def close_from_the_compositor(self):
        self.session.desktop.close(WINDOW_CAPTION)

    def test_esci_and_the_compositors_close_end_the_program_with_code_zero(self):
        rows = [
            # name, how the window is closed, whether Qt's thread that reads the display is slow to run
            ("esci", self.press_esci, False),
            ("close", self.close_from_the_compositor, False),
            # As on a loaded machine, where Qt's Wayland teardown then could wait on its own threads for good.
            ("close_with_the_display_reading_thread_starved", self.close_from_the_compositor, True),
        ]
        for name, end, starved in rows:
            with self.row(name):
                if end == self.close_from_the_compositor and not hasattr(self.session.desktop, "close"):
                    self.skipTest("the compositor closes no window for another client")
                self.start()
                self.on_screen(WINDOW_CAPTION)
                pid = self.program.process.pid
                with starving(pid, QT_DISPLAY_READING_THREAD) if starved else contextlib.nullcontext():
                    end()
                    self.assertEqual(self.program.wait_for_exit(), 0)


class WestonTest(WaylandSessionTest):
    """The desktop entry's id in weston's log of its clients' requests, and the bell on the session's
    sound server."""

    def setUp(self):
        super().setUp()
        self.streams = PlaybackStreams(self.session.env)
        self.addCleanup(lambda: self.streams.close())
        write_number_file(os.path.join(self.folder, "ten.bin"), NUMBERS)
        self.compositor_log_start = os.path.getsize(self.session.desktop.log())
        self.session.set_user_settings("")

    def read(self, position, result):
        self.program.type_into("Edit1", "ten.bin")
        self.program.type_into("Edit4", position)
        self.program.type_into("Edit3", "before")
        self.program.press("Button1")
        # The result is written before the beep, and read back only after the click handler has
        # returned, so the bell has been rung by then.
        wait_until(lambda: self.program.text("Edit3"), "the result", lambda shown: shown != "before")
        self.assertEqual(self.program.text("Edit3"), result)

    def quit(self):
        self.program.press("Button2")
        self.assertEqual(self.program.wait_for_exit(), 0)

    def test_the_window_opens_on_the_compositor_under_the_desktop_entry_id(self):
        self.start()
        (entry,) = glob.glob(DESKTOP_ENTRIES)
        # The compositor logs the requests of its clients; from this test's start, ours are the news.
        with open(self.session.desktop.log(), errors="replace") as log:
            log.seek(self.compositor_log_start)
            app_ids = re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', log.read())
        self.assertEqual(app_ids, [os.path.basename(entry).removesuffix(".desktop")])

        _, _, pixels = read_rgba(self.program.screenshot())
        colours = {colour: pixels.count((*colour, 255)) for colour in (AQUA, LIME, YELLOW)}
        # Each label background is hundreds of pixels: the window is drawn, not only mapped.
        self.assertTrue(all(count > 300 for count in colours.values()), colours)

    def test_each_successful_read_rings_one_stream_and_a_failure_a_box_and_none(self):
        rows = [
            # name, file name, position, Edit2 after, Edit3 after, box text
            ("first_record", "ten.bin", "1", "10", "7", None),
            ("no_such_file", "missing.bin", "1", "before", "before", "File not found."),
            ("beyond_the_last", "ten.bin", "11", "10", "123456789 (è l'ultimo)", None),
            ("position_not_a_number", "ten.bin", "x", "10", "before", "'x' is not a valid integer value."),
            ("reads_again_after_the_failures", "ten.bin", "$2", "10", "-1", None),
        ]
        self.start()
        successes = 0
        for name, file_name, position, count, result, box_text in rows:
            with self.row(name, file_name=file_name, position=position):
                for field, text in (
                    ("Edit1", file_name),
                    ("Edit4", position),
                    ("Edit2", "before"),
                    ("Edit3", "before"),
                ):
                    self.program.type_into(field, text)
                self.program.press("Button1")
                if box_text:
                    box = self.program.wait_for_error_box()
                    self.program.close_error_box(box)
                    self.assertEqual((box.title, box.text, box.buttons), ("numeri", box_text, ["OK"]))
                else:
                    # As in read(): the bell has been rung once the result shows.
                    wait_until(lambda: self.program.text("Edit3"), "the result", lambda shown: shown != "before")
                    successes += 1
                    self.assertEqual(self.streams.wait_for_at_least(successes), successes, "streams so far")
                self.assertEqual((self.program.text("Edit2"), self.program.text("Edit3")), (count, result))

        self.quit()
        self.assertEqual(self.streams.after_every_client_left(), successes, "streams in all")

    def test_the_users_sound_settings_rule_the_bell(self):
        rows = [
            # name, GSettings key file, streams of two reads
            ("event_sounds_off", "[org/gnome/desktop/sound]\nevent-sounds=false\n", 0),
            (
                "another_theme_falls_back_to_the_freedesktop_bell",
                "[org/gnome/desktop/sound]\ntheme-name='no-such-theme'\n",
                2,
            ),
        ]
        for name, settings, streams in rows:
            with self.row(name):
                self.session.set_user_settings(settings)
                self.streams.close()
                self.streams = PlaybackStreams(self.session.env)
                self.start()
                self.read("1", "7")
                self.read("2", "-1")
                self.quit()
                self.assertEqual(self.streams.after_every_client_left(), streams)

    def test_with_no_display_plugin_named_for_qt_the_window_opens_on_the_compositor(self):
        # A Wayland session with no X server counts as a display; the program does not turn away.
        named = self.session.env.pop("QT_QPA_PLATFORM")
        self.addCleanup(self.session.env.__setitem__, "QT_QPA_PLATFORM", named)
        self.assertNotIn("DISPLAY", self.session.env)
        self.start()
        self.read("1", "7")
        self.quit()
        self.assertNotIn("display", self.program.log())

    def test_without_a_sound_server_a_read_completes_in_silence(self):
        serving = self.session.env["PULSE_SERVER"]
        self.session.env["PULSE_SERVER"] = "unix:" + self.session.path("runtime", "no-server-here")
        self.addCleanup(self.session.env.__setitem__, "PULSE_SERVER", serving)
        self.start()
        self.read("1", "7")
        self.read("10", "123456789")
        self.quit()


class BusyCursorTest(WaylandSessionTest):
    """The cursor where the pointer is, as the compositor's screenshots with the cursor and without
    it show it, moved by a pointer of the compositor's own: it takes no input made up by another
    client."""

    def control_on_screen(self, control):
        """The middle of the control where the compositor shows it: the window's place on the screen,
        the frame Qt draws around it, and the control's place in the window."""
        (window,) = self.on_screen(WINDOW_CAPTION)
        frame_x, frame_y, frame_width, frame_height = window.frame
        window_x, window_y, width, height = extents(self.program.window)
        side = (frame_width - width) // 2
        top = frame_height - height - side
        x, y, control_width, control_height = self.program.extents(control)
        return frame_x + side + x - window_x + control_width // 2, frame_y + top + y - window_y + control_height // 2

    def cursor_picture(self, x, y, still=False):
        """A digest of the cursor's pixels around (x, y), where the screen with the cursor differs
        from it without; none while no cursor shows there, or, where asked for the screen `still`,
        while the screen there changes: a button redrawn as the pointer comes over it would count as
        part of the cursor."""
        _, _, first = read_rgba(self.session.desktop.screenshot(self.folder)) if still else (0, 0, None)
        width, _, with_cursor = read_rgba(self.session.desktop.screenshot(self.folder, cursor=True))
        _, _, without_cursor = read_rgba(self.session.desktop.screenshot(self.folder))
        picture = []
        for row in range(y - CURSOR_REACH, y + CURSOR_REACH):
            for column in range(x - CURSOR_REACH, x + CURSOR_REACH):
                shown, under = with_cursor[row * width + column], without_cursor[row * width + column]
                if still and under != first[row * width + column]:
                    return None
                picture.append(shown if shown != under else None)
        return hashlib.sha1(repr(picture).encode()).hexdigest()[:12] if any(picture) else None

    def pointer_moved_in(self, x, y, still=False):
        """Moves the pointer in from outside the window to (x, y); the cursor then shown there. The
        shell tells a window that comes up under the pointer, or is not yet up, with no event serial,
        and Qt sets no cursor without one."""
        self.session.desktop.move_pointer(1, 1)
        self.session.desktop.move_pointer(x, y)
        return self.cursor_picture(x, y, still)

    def test_a_slow_request_shows_the_wait_cursor(self):
        path = os.path.join(self.folder, "ten.bin")
        write_number_file(path, list(range(1, 11)))
        self.start()
        self.program.type_into("Edit1", "ten.bin")
        self.program.type_into("Edit4", "10")
        x, y = self.control_on_screen("Button1")
        before = wait_until(lambda: self.pointer_moved_in(x, y), "a cursor over LEGGI")
        with ReadLease(path) as lease:
            self.session.desktop.click()
            lease.wait_until_wanted()
            # The shell draws what the program sent it at its next picture.
            during = wait_until(
                lambda: self.cursor_picture(x, y),
                f"a cursor over LEGGI during the request other than the one before it, {before}",
                lambda cursor: cursor not in (before, None),
            )
            lease.let_go()
        wait_until(lambda: self.program.text("Edit3"), "the number read")
        after = wait_until(
            lambda: self.cursor_picture(x, y, still=True),
            f"a cursor over LEGGI after the request other than the one during it, {during}",
            lambda cursor: cursor not in (during, None),
        )
        # The one before was read as the pointer came over LEGGI, where on a loaded machine LEGGI's
        # redrawing may still go on: read once the screen is still, it is the one after.
        leggi = wait_until(lambda: self.pointer_moved_in(x, y, still=True), "LEGGI's cursor on a still screen")
        self.assertNotEqual(during, leggi, "the cursor over LEGGI during the request")
        self.assertEqual(after, leggi, "the cursor over LEGGI after the request")


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "weston": [CompositorTest, WestonTest],
    # Only the shell's screenshots show the cursor, and only its own pointer moves it.
    "gnome_shell": [CompositorTest, BusyCursorTest],
    "kwin_wayland": [CompositorTest],
}


if __name__ == "__main__":
    main()
