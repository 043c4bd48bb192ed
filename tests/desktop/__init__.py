"""A desktop of a program's own, and numeri driven on it as a person would, for the end-to-end tests
and the benchmarks alike.

- `session`: an X server, the session and accessibility buses and a window manager where one is asked
  for; `sound_server`, `wayland_session` and `screen_reader` add a sound server, a Wayland compositor
  in place of X (`weston`, `gnome_shell` or `kwin_wayland`, each telling of its windows as
  `wayland_window`s), and Debian's screen reader.
- `numeri_program` and `wayland_program`: the program started there, its controls found and read over
  the accessibility bus, driven with X input (or, on Wayland, through the accessible actions);
  `other_program` hands it the clipboard or a drag.
- `x_tools`: the X helper programs built beside this package (NUMERI_DESKTOP_TOOLS names their
  folder); `screen_image`, `png_picture`, `screen_text` and `title_bar` read what the screen shows;
  `sound_streams` hears what the sound server plays.
"""
