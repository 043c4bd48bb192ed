#pragma once

#include <sys/types.h>

#include <string>

// An X server of our own (Xvfb) on a display number it picks itself, stopped when the object goes.
class VirtualScreen {
public:
    VirtualScreen();
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // ":N", for DISPLAY.
    const std::string& DisplayName() const { return displayName_; }

private:
    pid_t server_ = -1;
    std::string displayName_;
};
