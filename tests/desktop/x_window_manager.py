"""An X window manager as a session's desktop: started on the session's X server in its plainest
setting, with no session manager to join and nothing composited, and ready once it manages the
screen, as it then says on the root."""

from desktop.desktop import Desktop
from desktop.x_tools import window_property


def window_manager_running():
    """Whether a window manager names itself on the root, through a window that names itself too."""
    check = window_property("root", "_NET_SUPPORTING_WM_CHECK")
    return check is not None and window_property(check[0], "_NET_SUPPORTING_WM_CHECK") == check


class XWindowManager(Desktop):
    # What it needs in its environment besides the session's own.
    environment = {}

    def command(self):
        return [self.name]

    def start(self):
        self.session.servers.start(
            self.name, self.command(), ready=window_manager_running, env={**self.session.env, **self.environment}
        )
