"""The X server alone, with nothing to frame, place or activate a window: what the program shows
when no window manager runs."""

from desktop.desktop import Desktop


class NoWindowManager(Desktop):
    name = "no_window_manager"
    draws_decorations = False
    answers_frame_request = False
    offers_to_minimise_dialogs = None
    places_dialogs_over_their_windows = False
