"""A window as a Wayland compositor keeps it."""

from dataclasses import dataclass


@dataclass
class WaylandWindow:
    title: str
    # Where the compositor shows it, with whatever frame is drawn: (x, y, width, height).
    frame: tuple
    # Whether the compositor draws its frame, rather than the client.
    decorated: bool
    # What the compositor lets a person do with it and whose window it belongs to, where the
    # compositor tells; None where it keeps no such thing.
    minimizable: bool = None
    parent: str = None
