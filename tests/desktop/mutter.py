"""GNOME's mutter as an X11 window manager, with its animations off in the session's GSettings."""

from desktop.x_window_manager import XWindowManager


class Mutter(XWindowManager):
    name = "mutter"
    gsettings = "[org/gnome/desktop/interface]\nenable-animations=false\n"

    def command(self):
        return ["mutter", "--x11", "--sm-disable"]
