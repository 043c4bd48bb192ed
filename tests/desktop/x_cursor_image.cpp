// Moves the pointer to (X, Y), waits until the cursor on screen changes and prints it as
// "WIDTH HEIGHT XHOT YHOT BLACK WHITE DIGEST": BLACK and WHITE count its opaque black and white
// pixels, DIGEST names its picture. If the cursor does not change within ten seconds it prints
// the one shown then, and the test judges it.
//
// With a cursor-font glyph number as third argument, (X, Y) is first covered by a window of the
// tool's own with that glyph as its cursor, so a test can compare a program's cursor with a
// standard X one. (The root window's own cursor is the window manager's to change, whenever it
// likes.) Once the tool ends, the pointer is over whatever lies at (X, Y) again.
//
// With "watch" as the one argument it moves nothing: it prints "ready", then each cursor the
// screen shows from then on, one line each as above, until its standard input closes.
#include "x_event_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// As long as the tests wait for anything else: a loaded machine may take seconds to redraw a cursor.
constexpr int ChangeTimeoutMs = 10000;

void WaitForCursorChange(Display* display, int fixesEventBase)
{
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == fixesEventBase + XFixesCursorNotify)
                return;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        if (poll(&fd, 1, ChangeTimeoutMs) == 0)
            return;
    }
}

void PrintCursor(Display* display)
{
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (cursor == nullptr) {
        std::cerr << "x_cursor_image: no cursor image\n";
        std::exit(EXIT_FAILURE);
    }
    int black = 0, white = 0;
    std::uint64_t digest = 14695981039346656037u; // FNV-1a over the ARGB pixels
    for (int i = 0; i < cursor->width * cursor->height; ++i) {
        const auto argb = static_cast<std::uint32_t>(cursor->pixels[i]);
        black += argb == 0xff000000u;
        white += argb == 0xffffffffu;
        digest = (digest ^ argb) * 1099511628211u;
    }
    std::cout << std::dec << cursor->width << ' ' << cursor->height << ' ' << cursor->xhot << ' ' << cursor->yhot << ' '
              << black << ' ' << white << ' ' << std::hex << digest << std::endl;
    XFree(cursor);
}

// Maps a one-pixel window at (x, y), above every other and out of the window manager's hands,
// that shows the cursor font's glyph.
void CoverWithGlyph(Display* display, Window root, int x, int y, unsigned glyph)
{
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.cursor = XCreateFontCursor(display, glyph);
    attributes.event_mask = StructureNotifyMask;
    const Window cover = XCreateWindow(display, root, x, y, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                       CWOverrideRedirect | CWCursor | CWEventMask, &attributes);
    XMapRaised(display, cover);
    for (XEvent event; XWindowEvent(display, cover, StructureNotifyMask, &event), event.type != MapNotify;) {}
}

} // namespace

int main(int argc, char** argv)
{
    const bool watch = argc == 2 && std::string(argv[1]) == "watch";
    if (!watch && argc != 3 && argc != 4) {
        std::cerr << "usage: x_cursor_image X Y [CURSOR_FONT_GLYPH] | x_cursor_image watch\n";
        return EXIT_FAILURE;
    }
    Display* display = XOpenDisplay(nullptr);
    int fixesEventBase = 0, fixesErrorBase = 0;
    if (display == nullptr || !XFixesQueryExtension(display, &fixesEventBase, &fixesErrorBase)) {
        std::cerr << "x_cursor_image: cannot open the display with the XFIXES extension\n";
        return EXIT_FAILURE;
    }
    const Window root = DefaultRootWindow(display);
    XFixesSelectCursorInput(display, root, XFixesDisplayCursorNotifyMask);
    if (watch) {
        XSync(display, False);
        std::cout << "ready" << std::endl;
        WatchUntilInputCloses(display, [&](const XEvent& event) {
            if (event.type == fixesEventBase + XFixesCursorNotify)
                PrintCursor(display);
        });
        XCloseDisplay(display);
        return EXIT_SUCCESS;
    }
    if (argc == 4)
        CoverWithGlyph(display, root, std::stoi(argv[1]), std::stoi(argv[2]),
                       static_cast<unsigned>(std::stoul(argv[3])));
    XWarpPointer(display, None, root, 0, 0, 0, 0, std::stoi(argv[1]), std::stoi(argv[2]));
    XSync(display, False);
    WaitForCursorChange(display, fixesEventBase);
    PrintCursor(display);
    XCloseDisplay(display);
    return EXIT_SUCCESS;
}
