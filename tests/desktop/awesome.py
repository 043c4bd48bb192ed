"""awesome, from an rc.lua of the suite's own: its default theme, one floating layout and title bars
on normal windows and dialogs, as its own settings have them; no wallpaper, no bar, no key bindings
and nothing started."""

from desktop.x_window_manager import XWindowManager

RC_PATH = ".config/awesome/rc.lua"
RC_LUA = """
local awful = require("awful")
local beautiful = require("beautiful")
local gears = require("gears")
local wibox = require("wibox")
require("awful.autofocus")
beautiful.init(gears.filesystem.get_themes_dir() .. "default/theme.lua")
awful.layout.layouts = { awful.layout.suit.floating }
awful.screen.connect_for_each_screen(function(s) awful.tag({ "1" }, s, awful.layout.suit.floating) end)
awful.rules.rules = {
    { rule = { }, properties = {
        border_width = beautiful.border_width, border_color = beautiful.border_normal,
        focus = awful.client.focus.filter, raise = true, screen = awful.screen.preferred,
        placement = awful.placement.no_overlap + awful.placement.no_offscreen } },
    { rule_any = { type = { "normal", "dialog" } }, properties = { titlebars_enabled = true } },
}
client.connect_signal("request::titlebars", function(c)
    awful.titlebar(c):setup {
        { awful.titlebar.widget.iconwidget(c), layout = wibox.layout.fixed.horizontal },
        { { align = "center", widget = awful.titlebar.widget.titlewidget(c) }, layout = wibox.layout.flex.horizontal },
        { awful.titlebar.widget.closebutton(c), layout = wibox.layout.fixed.horizontal() },
        layout = wibox.layout.align.horizontal,
    }
end)
"""


class Awesome(XWindowManager):
    name = "awesome"
    # It places a dialog where it overlaps no other window, as it places every window.
    places_dialogs_over_their_windows = False
    # It publishes no _NET_WM_ALLOWED_ACTIONS at all.
    offers_to_minimise_dialogs = None

    def command(self):
        # No client transparency, nothing composited.
        return ["awesome", "--no-argb", "-c", self.session.path("home", RC_PATH)]

    def settings_files(self):
        return {RC_PATH: RC_LUA}
