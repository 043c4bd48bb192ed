// Watches the windows on the root, the frames a window manager makes among them, so a test can tell
// at which sizes each was shown.
//
// Prints "ready" once it listens. From then on, for each window made on the root it prints
// "created WINDOW WIDTH HEIGHT MS", for each window on the root that is mapped "shown WINDOW WIDTH
// HEIGHT MS" with the size the window has as it is mapped, and for each later change of a mapped
// window's size "resized WINDOW WIDTH HEIGHT MS", until its standard input closes. MS is when the
// watch heard it, in milliseconds since it began to listen.
#include "x_event_watch.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <utility>

namespace {

struct Seen {
    int width = 0;
    int height = 0;
    bool mapped = false;
};

const auto Start = std::chrono::steady_clock::now();

void Print(const char* what, Window window, const Seen& state)
{
    const auto heard = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start);
    std::cout << what << " 0x" << std::hex << window << std::dec << ' ' << state.width << ' ' << state.height << ' '
              << heard.count() << std::endl;
}

void Handle(const XEvent& event, std::map<Window, Seen>& windows)
{
    switch (event.type) {
    case CreateNotify: {
        Seen& created = windows[event.xcreatewindow.window];
        created.width = event.xcreatewindow.width;
        created.height = event.xcreatewindow.height;
        Print("created", event.xcreatewindow.window, created);
        break;
    }
    case ConfigureNotify: {
        Seen& configured = windows[event.xconfigure.window];
        const std::pair before(configured.width, configured.height);
        configured.width = event.xconfigure.width;
        configured.height = event.xconfigure.height;
        if (configured.mapped && before != std::pair(configured.width, configured.height))
            Print("resized", event.xconfigure.window, configured);
        break;
    }
    case MapNotify: {
        Seen& shown = windows[event.xmap.window];
        shown.mapped = true;
        Print("shown", event.xmap.window, shown);
        break;
    }
    case UnmapNotify:
        windows[event.xunmap.window].mapped = false;
        break;
    case DestroyNotify:
        windows.erase(event.xdestroywindow.window);
        break;
    default:
        break;
    }
}

} // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "x_window_sizes: cannot open the display\n";
        return EXIT_FAILURE;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    std::cout << "ready" << std::endl;

    std::map<Window, Seen> windows;
    WatchUntilInputCloses(display, [&windows](const XEvent& event) { Handle(event, windows); });
    XCloseDisplay(display);
    return EXIT_SUCCESS;
}
