"""KDE's kwin on X11, drawing with no compositor and animating nothing."""

from desktop.x_window_manager import XWindowManager


class KWinX11(XWindowManager):
    name = "kwin_x11"
    environment = {"KWIN_COMPOSE": "N"}
    # Its policy offers minimise to every dialog, whatever it asks for.
    offers_to_minimise_dialogs = True

    def settings_files(self):
        return {
            ".config/kwinrc": "[Compositing]\nEnabled=false\n",
            ".config/kdeglobals": "[KDE]\nAnimationDurationFactor=0\n",
        }
