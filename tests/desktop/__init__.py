"""A desktop of a program's own, and numeri driven on it as a person would, for the end-to-end tests
and the benchmarks alike (tests/e2e/README.md tells how it is built).

- `session`: a Session composed of an X server, the session and accessibility buses, a sound server
  (`sound_server`), a desktop and a screen reader (`screen_reader`), their processes started through
  `servers`; `wait_until` is the one wait, with the one time-out.
- `desktop` and one module per desktop (`openbox`, `xfwm4`, `kwin_x11`, `mutter`, `fluxbox` on
  X11 through `x_window_manager`; `weston`, `gnome_shell`, `kwin_wayland` through
  `wayland_compositor`, each telling of its windows as `wayland_window`s; `no_window_manager`),
  listed by name in `desktops`.
- `numeri_program` and `wayland_program`: the program started there, its controls found and read over
  the accessibility bus, driven with X input (or, on Wayland, through the accessible actions);
  `other_program` hands it the clipboard or a drag.
- `x_tools`: the X helper programs built beside this package (NUMERI_DESKTOP_TOOLS names their
  folder); `screen_image`, `png_picture`, `screen_text` and `title_bar` read what the screen shows;
  `sound_streams` hears what the sound server plays.
"""
