#pragma once

// The kind of desktop the application's windows open on, told apart once Qt has opened its display.
enum class TDesktopPlatform {
    X11,
    Wayland,
    // The offscreen platform and the like, where nothing frames, rings or composes.
    Other,
};

TDesktopPlatform DesktopPlatform();
