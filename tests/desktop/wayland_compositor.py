"""A Wayland compositor as a session's desktop, in place of the X server: it listens on a socket of
the session's runtime folder, joins the session bus and plays to the session's sound server, and
tells the test of its windows and screen in its own way."""

from desktop.desktop import Desktop
from desktop.servers import takes_connections
from desktop.wait_until import TIMEOUT

SOCKET = "wayland-numeri"


class WaylandCompositor(Desktop):
    wayland = True
    # The clients draw their own frames.
    draws_decorations = False
    # How long it may take to be ready.
    start_timeout = TIMEOUT

    def command(self):
        raise NotImplementedError

    def start(self):
        """Starts the compositor and waits until it takes clients; programs started from then on open
        their windows there."""
        self.process = self.session.servers.start(
            self.name,
            self.command(),
            ready=self.ready,
            env={**self.session.env, **self.environment()},
            timeout=self.start_timeout,
        )
        self.session.env["WAYLAND_DISPLAY"] = SOCKET
        self.session.env["QT_QPA_PLATFORM"] = "wayland"

    def ready(self):
        """Whether it is ready for the session's clients: it takes them on its socket."""
        return takes_connections(self.session.path("runtime", SOCKET))()

    def environment(self):
        """What it needs in its environment besides the session's own."""
        return {}

    def log(self):
        return self.session.path(f"{self.name}.log")

    def windows(self):
        """Each top-level window as the compositor shows it, by title, as a WaylandWindow."""
        raise NotImplementedError

    def screenshot(self, folder):
        """The whole screen as the compositor shows it, as a PNG file in `folder`; returns its path."""
        raise NotImplementedError
