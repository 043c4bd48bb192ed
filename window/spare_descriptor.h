#pragma once

#include "window/desktop/desktop.h"

#include <array>

// File descriptors held back while the program runs, and let go for a moment that needs them when
// every other may be taken: as many as a window's buffer takes on Wayland, so that an error box
// comes up there too (test_descriptor_limit_wayland.py).
class TSpareDescriptor {
public:
    TSpareDescriptor();
    ~TSpareDescriptor();
    TSpareDescriptor(const TSpareDescriptor&) = delete;
    TSpareDescriptor& operator=(const TSpareDescriptor&) = delete;

    // The spares are free while a ScopedRelease lives, and held again after it, as far as
    // descriptors are free.
    class ScopedRelease {
    public:
        explicit ScopedRelease(TSpareDescriptor& spare);
        ~ScopedRelease();
        ScopedRelease(const ScopedRelease&) = delete;
        ScopedRelease& operator=(const ScopedRelease&) = delete;

    private:
        TSpareDescriptor& spare_;
    };

private:
    void Take();
    void Free();

    std::array<int, DialogBufferDescriptors> descriptors_{};
};
