#include "map_listener.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/wait.h>

#include <stdexcept>

namespace {

// A window may be gone by the time its owner is asked for; that is not a failure of ours.
int IgnoreError(Display*, XErrorEvent*)
{
    return 0;
}

constexpr int PollSliceMilliseconds = 50;

} // namespace

MapListener::MapListener(const std::string& displayName) : display_(XOpenDisplay(displayName.c_str()))
{
    if (display_ == nullptr)
        throw std::runtime_error("cannot connect to X display " + displayName);
    XSetErrorHandler(IgnoreError);
    processIdAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
    // Top-level windows, or the window manager's frames around them, are the root's children: their
    // map is heard there.
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
}

MapListener::~MapListener()
{
    XCloseDisplay(display_);
}

std::chrono::steady_clock::time_point MapListener::WaitForWindowOf(pid_t process, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            // A window made on the root is heard being mapped wherever a window manager puts it;
            // one mapped before that is heard through the frame that holds it.
            if (event.type == CreateNotify && event.xcreatewindow.parent == DefaultRootWindow(display_))
                XSelectInput(display_, event.xcreatewindow.window, StructureNotifyMask);
            if (event.type == MapNotify && !event.xmap.override_redirect && Shows(event.xmap.window, process))
                return std::chrono::steady_clock::now();
        }
        // WNOWAIT leaves the ended child for its owner to collect.
        siginfo_t ended{};
        if (waitid(P_PID, static_cast<id_t>(process), &ended, WEXITED | WNOHANG | WNOWAIT) == 0
            && ended.si_pid == process)
            throw std::runtime_error("the program ended before it showed a window");
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("the program showed no window in time");
        pollfd readable{ConnectionNumber(display_), POLLIN, 0};
        poll(&readable, 1, PollSliceMilliseconds);
    }
}

bool MapListener::Shows(unsigned long window, pid_t process)
{
    if (OwnerOf(window) == process)
        return true;
    // A window manager's frame holds the program's window among its descendants.
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, window, &root, &parent, &children, &count) == 0)
        return false;
    bool shown = false;
    for (unsigned int child = 0; child < count && !shown; ++child)
        shown = Shows(children[child], process);
    if (children != nullptr)
        XFree(children);
    return shown;
}

pid_t MapListener::OwnerOf(unsigned long window)
{
    Atom type;
    int format;
    unsigned long count, remaining;
    unsigned char* value = nullptr;
    pid_t owner = -1;
    if (XGetWindowProperty(display_, window, processIdAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &value)
            == Success
        && value != nullptr && format == 32 && count == 1)
        owner = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(value));
    if (value != nullptr)
        XFree(value);
    return owner;
}
