#pragma once

// Whether the display plugin Qt is about to open the window with has a display it can reach: the X
// server or the Wayland compositor the environment names, tried in the order Qt tries them. Without
// one, Qt would abort while the application is made, so the entry point asks first.
bool DisplayReachable();
