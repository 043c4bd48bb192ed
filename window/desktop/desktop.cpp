// The parts of the door that are a line or two on each side.
#include "window/desktop/desktop.h"

#include "window/desktop/desktop_platform.h"
#include "window/desktop/sound_theme_bell.h"
#include "window/desktop/wayland_client.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

std::function<void()> DesktopBell()
{
    if (DesktopPlatform() == TDesktopPlatform::Wayland)
        return SoundThemeBell();
    return [] { QApplication::beep(); };
}

void SendToDesktopNow()
{
    if (DesktopPlatform() != TDesktopPlatform::Wayland)
        return;
    const TWaylandClient& client = TWaylandClient::Loaded();
    if (wl_display* const display = TWaylandClient::QtDisplay(); client && display)
        client.flush(display);
}

void EndBeforeDisplayTeardown(int exitCode)
{
    // Qt's Wayland event thread can stop with a read still prepared, and ~QWaylandDisplay then waits
    // for good on its frame thread, stuck on that read (e2e_wayland_kwin_wayland's close row, loaded).
    if (DesktopPlatform() != TDesktopPlatform::Wayland)
        return;
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
