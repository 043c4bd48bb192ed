"""Openbox, with a configuration of the suite's own: Debian's theme and caption font, and the mouse
bindings that focus, raise, move and close a window from its frame."""

from desktop.x_window_manager import XWindowManager

THEME = "Clearlooks"
CAPTION_POINTS = 8
# Pressed on a window or its frame, it focuses and raises it; dragged by its caption, it moves it;
# a click on the close button closes it.
MOUSE = """<mouse><context name="Client Titlebar Top Bottom Left Right">
<mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind></context>
<context name="Titlebar"><mousebind button="Left" action="Drag"><action name="Move"/></mousebind></context>
<context name="Close"><mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
<mousebind button="Left" action="Click"><action name="Close"/></mousebind></context></mouse>"""
RC_PATH = ".config/openbox/rc.xml"


def rc_xml(theme=THEME, caption_points=CAPTION_POINTS):
    """Openbox's rc.xml: its theme and the face of its captions."""
    faces = "".join(
        f'<font place="{place}"><name>sans</name><size>{caption_points}</size><weight>bold</weight></font>'
        for place in ("ActiveWindow", "InactiveWindow")
    )
    return (
        '<?xml version="1.0"?>\n<openbox_config xmlns="http://openbox.org/3.4/rc">'
        f"<theme><name>{theme}</name><titleLayout>NLIMC</titleLayout>{faces}</theme>{MOUSE}</openbox_config>\n"
    )


class Openbox(XWindowManager):
    name = "openbox"
    # Its policy offers minimise to every dialog, whatever it asks for.
    offers_to_minimise_dialogs = True

    def command(self):
        return ["openbox", "--sm-disable"]

    def settings_files(self):
        return {RC_PATH: rc_xml()}
