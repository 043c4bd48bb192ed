#pragma once

#include <X11/Xlib.h>

#include <poll.h>
#include <unistd.h>

// Hands every event the display delivers to handle until standard input closes; the events the
// server had sent by then are handed on too.
template <class Handle>
void WatchUntilInputCloses(Display* display, Handle handle)
{
    for (bool ending = false;;) {
        // Once input has closed, a round trip first brings every change the server has made so far.
        if (ending)
            XSync(display, False);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            handle(event);
        }
        if (ending)
            return;
        pollfd fds[] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        poll(fds, 2, -1);
        char ignored[64];
        ending = fds[1].revents != 0 && read(STDIN_FILENO, ignored, sizeof ignored) <= 0;
    }
}
