"""A desktop the tests run the program under: how it starts in a session, the settings the suite
writes for it, and its policy as data, which the tests read rather than its name."""

import os


class Desktop:
    # The name test modules declare it by, and ctest names their suites with.
    name = None
    # Whether it shows X11 windows (on Xvfb) or is a Wayland compositor in place of the X server.
    wayland = False
    # Whether it frames windows, title bar and close button included; otherwise the client draws
    # its own frame, or none is drawn.
    draws_decorations = True
    # Whether it answers a client's _NET_REQUEST_FRAME_EXTENTS before mapping the window; one that
    # lists the request as supported and never answers leaves the client to wait out its bound.
    answers_frame_request = True
    # Whether it offers to minimise a modal dialog that asks for no minimise button; None where it
    # keeps no such thing.
    offers_to_minimise_dialogs = False
    # Whether it places a dialog over its parent window, rather than where any new window goes.
    places_dialogs_over_their_windows = True
    # Its GSettings, as key file groups: the session's settings file starts with them.
    gsettings = ""

    def __init__(self, session):
        self.session = session

    def settings_files(self):
        """The files of its own settings the suite writes before it starts, {path in the session's
        home: text}: whatever it would otherwise read from a user's home or the machine's defaults."""
        return {}

    def start(self):
        """Starts it in the session, with the session's environment, and waits until it is ready."""

    def write_settings(self):
        for path, text in self.settings_files().items():
            path = self.session.path("home", path)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as file:
                file.write(text)
