#include "window/desktop/display_teardown.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

void EndBeforeDisplayTeardown(int exitCode)
{
    // Qt's Wayland event thread can stop with a read still prepared, and ~QWaylandDisplay then waits
    // for good on its frame thread, stuck on that read (e2e_wayland_kwin_wayland's close row, loaded).
    if (!QGuiApplication::platformName().startsWith(u"wayland"))
        return;
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
