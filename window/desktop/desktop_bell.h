#pragma once

#include <functional>

// The desktop's bell, for the beep that ends a successful read; call once the application exists.
// On X11 it is the X bell, which X11 desktops route to their own alert sound. Qt rings nothing on
// Wayland, so there it is the sound theme's bell event played through the session's sound server,
// as desktop programs ring it there. Never both; a bell that cannot sound stays silent.
std::function<void()> DesktopBell();
