#include "window/desktop/desktop_platform.h"

#include <QGuiApplication>

TDesktopPlatform DesktopPlatform()
{
    static const TDesktopPlatform platform = [] {
        const QString name = QGuiApplication::platformName();
        if (name == u"xcb")
            return TDesktopPlatform::X11;
        if (name.startsWith(u"wayland"))
            return TDesktopPlatform::Wayland;
        return TDesktopPlatform::Other;
    }();
    return platform;
}
