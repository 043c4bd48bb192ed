"""Fluxbox, from an init of the suite's own: Debian's style with no background, so that no wallpaper
setter runs (fbsetbg finds whichever the machine has, and one that fails shows a message box over
the windows), and Debian's key bindings."""

from desktop.x_window_manager import XWindowManager

STYLE = "/usr/share/fluxbox/styles/Squared_for_Debian"
KEYS = "/etc/X11/fluxbox/keys"


class Fluxbox(XWindowManager):
    name = "fluxbox"
    # It lists the frame request among what it supports, and never answers it.
    answers_frame_request = False

    def command(self):
        return ["fluxbox", "-rc", self.session.path("home", ".fluxbox", "init")]

    def settings_files(self):
        folder = self.session.path("home", ".fluxbox")
        init = {
            "session.styleFile": STYLE,
            "session.styleOverlay": f"{folder}/overlay",
            "session.keyFile": KEYS,
            "session.appsFile": f"{folder}/apps",
            "session.menuFile": f"{folder}/menu",
            "session.screen0.rootCommand": "",
        }
        return {
            ".fluxbox/init": "".join(f"{key}: {value}\n" for key, value in init.items()),
            ".fluxbox/overlay": "background: none\n",
            ".fluxbox/apps": "",
            ".fluxbox/menu": "[begin] (fluxbox)\n[end]\n",
        }
