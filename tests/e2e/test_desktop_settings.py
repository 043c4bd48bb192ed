"""Each desktop starts from the settings the suite writes for it, whatever the user who runs the
suite has set: a user's own settings in the HOME and XDG folders the suite is started with (a
fluxbox init with a wallpaper and thicker borders, an openbox rc.xml with thicker captions, a
kwinrc with huge borders, an xfwm4 theme of its own) change nothing of the session's desktop,
which frames a window as the suite's settings say and paints no wallpaper. The same settings, where
the desktop does read them, frame the window otherwise: that is what the check would see."""

import os
import subprocess
import tempfile
from unittest import mock

from desktop.screen_image import ScreenImage
from desktop.session import Session
from desktop.wait_until import wait_until
from desktop.x_tools import screenshot, window_property

from numeri_test_case import NumeriTestCase, main

# A user's own settings for each desktop, {path in the home: text}, each changing the frame.
USERS_SETTINGS = {
    "fluxbox": {
        ".fluxbox/init": "session.styleOverlay: ~/.fluxbox/overlay\nsession.screen0.rootCommand: xsetroot -solid red\n",
        ".fluxbox/overlay": "window.borderWidth: 9\nbackground: flat\nbackground.color: red\n",
    },
    "openbox": {
        ".config/openbox/rc.xml": '<?xml version="1.0"?>\n<openbox_config xmlns="http://openbox.org/3.4/rc">'
        '<theme><name>Clearlooks-3.4</name><font place="ActiveWindow"><size>22</size></font></theme>'
        "</openbox_config>\n",
    },
    "kwin_x11": {".config/kwinrc": "[org.kde.kdecoration2]\nBorderSize=Oversized\nBorderSizeAuto=false\n"},
    "xfwm4": {
        ".config/xfce4/xfconf/xfce-perchannel-xml/xfwm4.xml": '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<channel name="xfwm4" version="1.0"><property name="general" type="empty">'
        '<property name="theme" type="string" value="Moheli"/></property></channel>\n',
    },
}
# The X server's own background, where nothing paints the root window.
UNPAINTED_ROOT = (0, 0, 0)
# The probe window's title, as xprop shows it.
PROBE = '"probe"'


def managed_windows():
    """The windows the desktop manages, as (title, window) in the order it lists them."""
    clients = window_property("root", "_NET_CLIENT_LIST") or []
    return [(window_property(int(client, 0), "WM_NAME")[0], int(client, 0)) for client in clients]


def write_files(home, files):
    for path, text in files.items():
        path = os.path.join(home, path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as file:
            file.write(text)


class DesktopSettingsTest(NumeriTestCase):
    # Each case starts sessions of its own.
    @classmethod
    def setUpClass(cls):
        pass

    def shown(self, desktop):
        """What the session's desktop shows of a plain window in a new session: its frame extents,
        the titles of every window it manages, and the colour of the root at the right edge of the
        screen, which no window covers."""
        with Session(desktop) as session:
            window = subprocess.Popen(["xmessage", "-title", "probe", "a window to frame"], env=session.env)
            try:
                managed = wait_until(managed_windows, "the probe managed", lambda windows: PROBE in dict(windows))
                probe = dict(managed)[PROBE]
                extents = wait_until(lambda: window_property(probe, "_NET_FRAME_EXTENTS"), "the probe's frame")
                titles = [title for title, _ in managed_windows()]
                width, height = session.screen_size
                edge = ScreenImage(screenshot(session.path("screen.ppm"))).pixel(width - 1, height // 3)[:3]
            finally:
                window.kill()
                window.wait()
        return tuple(map(int, extents)), titles, edge

    def test_a_users_own_settings_change_nothing_of_the_sessions_desktop(self):
        users = USERS_SETTINGS[self.desktop.name]
        suites = self.shown(self.desktop)
        self.assertEqual(suites[1:], ([PROBE], UNPAINTED_ROOT), "windows and the root")

        # Where the desktop reads the user's settings, they show.
        reading_the_users = type("ReadingTheUsers", (self.desktop,), {"settings_files": lambda desktop: users})
        self.assertNotEqual(self.shown(reading_the_users)[0], suites[0], "frame extents with the user's settings")

        with tempfile.TemporaryDirectory() as home:
            write_files(home, users)
            write_files(
                os.path.join(home, "machine"), {path.removeprefix(".config/"): text for path, text in users.items()}
            )
            callers = {
                "HOME": home,
                "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                "XDG_CONFIG_DIRS": os.path.join(home, "machine"),
            }
            with mock.patch.dict(os.environ, callers):
                self.assertEqual(self.shown(self.desktop), suites, "with the user's settings in the caller's HOME")


# The desktops the suite runs under, and what of it runs under each.
DESKTOPS = {
    "fluxbox": [DesktopSettingsTest],
    "openbox": [DesktopSettingsTest],
    "kwin_x11": [DesktopSettingsTest],
    "xfwm4": [DesktopSettingsTest],
}


if __name__ == "__main__":
    main()
