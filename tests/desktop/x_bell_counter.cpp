// Counts the bells rung on an X display, so a test can tell how often a program beeped.
//
// Prints "ready" once it listens. For each line "sync WINDOW" read from standard input it sends
// WINDOW a _NET_WM_PING and, when the window's client echoes it, prints "bells N" with the number
// of bells seen so far. The X server handles one client's requests in order, so every bell that
// client rang before answering the ping has been counted by then. One command at a time: the
// next one is sent after its answer.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

struct Listener {
    Display* display;
    Window root;
    Atom protocols;
    Atom ping;
    int xkbEventBase;
    long bells = 0;
};

void SendPing(const Listener& listener, Window window, long token)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = listener.protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(listener.ping);
    event.xclient.data.l[1] = token;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(listener.display, window, False, NoEventMask, &event);
    XFlush(listener.display);
}

// Handles the events already queued; true when one of them is the echo of the ping `token`.
bool HandlePendingEvents(Listener& listener, long token)
{
    bool echoed = false;
    while (XPending(listener.display) > 0) {
        XEvent event;
        XNextEvent(listener.display, &event);
        if (event.type == listener.xkbEventBase) {
            const auto& xkb = reinterpret_cast<const XkbAnyEvent&>(event);
            if (xkb.xkb_type == XkbBellNotify)
                ++listener.bells;
        } else if (event.type == ClientMessage && event.xclient.message_type == listener.protocols
                   && static_cast<Atom>(event.xclient.data.l[0]) == listener.ping && event.xclient.data.l[1] == token) {
            echoed = true;
        }
    }
    return echoed;
}

// Waits for input on the X connection or standard input; true when standard input has a line.
bool WaitForInput(Display* display)
{
    pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0}, {0, POLLIN, 0}};
    poll(fds, 2, -1);
    return fds[1].revents != 0;
}

} // namespace

int main()
{
    int errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    Listener listener{};
    listener.display = XkbOpenDisplay(nullptr, &listener.xkbEventBase, &errorBase, &major, &minor, nullptr);
    if (listener.display == nullptr) {
        std::cerr << "x_bell_counter: cannot open the display with the XKB extension\n";
        return EXIT_FAILURE;
    }
    listener.root = DefaultRootWindow(listener.display);
    listener.protocols = XInternAtom(listener.display, "WM_PROTOCOLS", False);
    listener.ping = XInternAtom(listener.display, "_NET_WM_PING", False);
    XkbSelectEvents(listener.display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    // Clients send ping echoes to the root window, to those who listen to its structure.
    XSelectInput(listener.display, listener.root, StructureNotifyMask);
    XSync(listener.display, False);
    std::cout << "ready" << std::endl;

    long token = 0;
    long awaited = -1;
    for (;;) {
        if (HandlePendingEvents(listener, awaited)) {
            std::cout << "bells " << listener.bells << std::endl;
            awaited = -1;
        }
        if (!WaitForInput(listener.display))
            continue;
        std::string command;
        if (!std::getline(std::cin, command))
            return EXIT_SUCCESS;
        if (command.rfind("sync ", 0) == 0) {
            awaited = ++token;
            SendPing(listener, static_cast<Window>(std::stoul(command.substr(5), nullptr, 0)), awaited);
        }
    }
}
