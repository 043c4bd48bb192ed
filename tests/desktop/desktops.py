"""Every desktop the suites run under, by the name a test module declares it by."""

from desktop.awesome import Awesome
from desktop.fluxbox import Fluxbox
from desktop.gnome_shell import GnomeShell
from desktop.kwin_wayland import KWinWayland
from desktop.kwin_x11 import KWinX11
from desktop.mutter import Mutter
from desktop.no_window_manager import NoWindowManager
from desktop.openbox import Openbox
from desktop.weston import Weston
from desktop.xfwm4 import Xfwm4

DESKTOPS = {
    desktop.name: desktop
    for desktop in (NoWindowManager, Openbox, Xfwm4, KWinX11, Mutter, Fluxbox, Awesome, Weston, GnomeShell, KWinWayland)
}
