"""The window's place and size are those of its outer frame, 441 x 300 at (214, 221), whatever frame
the window manager draws, as the window manager and the X server tell them. Without a window
manager nothing draws a frame, and the window keeps the client area a classic frame would leave."""

import unittest

from numeri_program import ROLES, extents, wait_until
from numeri_test_case import NumeriTestCase
from x_tools import outer_frame, window_property

STORED_OUTER_FRAME = (214, 221, 441, 300)
CLIENT_AREA_WITHOUT_A_FRAME = (214, 221, 433, 273)


class FrameTest(NumeriTestCase):
    def frame_extents(self):
        """Left, right, top and bottom of the frame, as the window manager publishes them."""
        published = wait_until(lambda: window_property(self.program.x_window, "_NET_FRAME_EXTENTS"),
                               "the window manager's frame extents")
        return tuple(map(int, published))

    def test_the_outer_frame_has_the_stored_place_and_size_and_every_control_shows_whole(self):
        self.start()
        if self.session.window_manager:
            left, right, top, bottom = self.frame_extents()
            x, y, width, height = STORED_OUTER_FRAME
            self.assertEqual(outer_frame(self.program.x_window), STORED_OUTER_FRAME,
                             f"frame {left, right, top, bottom}")
            client = (x + left, y + top, width - left - right, height - top - bottom)
        else:
            self.assertEqual(outer_frame(self.program.x_window), CLIENT_AREA_WITHOUT_A_FRAME)
            client = CLIENT_AREA_WITHOUT_A_FRAME
        self.assertEqual(extents(self.program.window), client)
        x, y, width, height = client
        for control in ROLES:
            with self.row(control):
                left, top, control_width, control_height = self.program.extents(control)
                self.assertTrue(x <= left and left + control_width <= x + width
                                and y <= top and top + control_height <= y + height,
                                f"{control} at {left, top, control_width, control_height} "
                                f"outside the client area {client}")


if __name__ == "__main__":
    unittest.main()
