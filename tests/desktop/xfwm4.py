"""Xfce's xfwm4, its compositor off, its settings in a channel of the suite's own for the settings
daemon the session bus starts for it."""

from desktop.x_window_manager import XWindowManager

CHANNEL = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfwm4" version="1.0"><property name="general" type="empty">
<property name="use_compositing" type="bool" value="false"/>
<property name="theme" type="string" value="Default"/>
</property></channel>
"""


class Xfwm4(XWindowManager):
    name = "xfwm4"

    def command(self):
        return ["xfwm4", "--compositor=off", "--sm-client-disable"]

    def settings_files(self):
        return {".config/xfce4/xfconf/xfce-perchannel-xml/xfwm4.xml": CHANNEL}
