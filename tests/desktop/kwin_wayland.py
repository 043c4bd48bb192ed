"""KDE's kwin_wayland, on a virtual screen, as a session's compositor, with no X server beside it:
windows described by a script it is given to run over the session bus.

Debian gives the binary a file capability, which a container's bounding set may not hold, and then
it may not run at all; a copy in the session's folder carries none.
"""

import json
import os
import shutil

from desktop import session_bus
from desktop.wait_until import wait_until
from desktop.wayland_compositor import SOCKET, WaylandCompositor
from desktop.wayland_window import WaylandWindow

# Each window as kwin keeps it: its frame, kwin's decoration included, whether kwin draws that, whether
# it offers to minimise it, and whose window it is, where it is one's. A script's print() goes to
# kwin's log.
WINDOWS_SCRIPT = """
print("{mark} " + JSON.stringify(workspace.clientList().map(window => ({{
    title: window.caption,
    frame: [window.frameGeometry.x, window.frameGeometry.y, window.frameGeometry.width, window.frameGeometry.height],
    decorated: !window.noBorder,
    minimizable: window.minimizable,
    parent: window.transientFor ? window.transientFor.caption : null
}}))));
"""

BUS_NAME = "org.kde.KWin"
# Every animation of KDE's, kwin's own effects among them, takes no time.
KDEGLOBALS = "[KDE]\nAnimationDurationFactor=0\n"


class KWinWayland(WaylandCompositor):
    name = "kwin_wayland"
    # It draws the frames of its windows.
    draws_decorations = True
    # kwin offers to minimise every window it frames, a modal dialog too; xdg-shell gives a client
    # no way to ask otherwise.
    offers_to_minimise_dialogs = True

    def __init__(self, session):
        super().__init__(session)
        self._queries = 0

    def settings_files(self):
        return {".config/kdeglobals": KDEGLOBALS}

    def command(self):
        width, height = self.session.screen_size
        binary = shutil.copy(shutil.which("kwin_wayland"), self.session.path("kwin_wayland"))
        return [binary, "--virtual", f"--width={width}", f"--height={height}", f"--socket={SOCKET}", "--no-lockscreen"]

    def environment(self):
        return {
            # Drawn with QPainter: no OpenGL, which here would be Mesa's software renderer.
            "KWIN_COMPOSE": "Q",
            # What a script prints, in the log.
            "QT_LOGGING_RULES": "kwin_scripting=true",
        }

    def ready(self):
        # Its scripting interface comes on the bus after the socket.
        return super().ready() and session_bus.has_owner(self.session.env, BUS_NAME)

    def _call(self, path, method, *arguments):
        return session_bus.call(self.session.env, BUS_NAME, path, method, *arguments)

    def run_script(self, script):
        """Runs the script in kwin; returns the line it printed after the mark {mark} it is given."""
        self._queries += 1
        name = f"numeri-query-{self._queries}"
        mark = name.upper()
        path = self.session.path(f"{name}.js")
        with open(path, "w") as file:
            file.write(script.format(mark=mark))
        log_start = os.path.getsize(self.log())
        self._call("/Scripting", "org.kde.kwin.Scripting.loadScript", path, name)
        try:
            self._call("/Scripting", "org.kde.kwin.Scripting.start")

            def printed():
                with open(self.log(), errors="replace") as log:
                    log.seek(log_start)
                    for line in log:
                        if line.startswith(f"js: {mark} "):
                            return line.removeprefix(f"js: {mark} ").strip()
                return None

            return wait_until(printed, f"kwin to run the script {name}")
        finally:
            self._call("/Scripting", "org.kde.kwin.Scripting.unloadScript", name)

    def windows(self):
        return {
            window["title"]: WaylandWindow(
                window["title"], tuple(window["frame"]), window["decorated"], window["minimizable"], window["parent"]
            )
            for window in json.loads(self.run_script(WINDOWS_SCRIPT))
        }

    def close(self, title):
        """Closes the window of that title as the close button of kwin's frame would."""
        self.run_script(
            f"workspace.clientList().filter(window => window.caption == {json.dumps(title)})"
            '.forEach(window => window.closeWindow());\nprint("{mark} closed");'
        )
