#pragma once

#include <array>

// File descriptors held back while the program runs, and let go for a moment that needs them when
// every other may be taken. Two: on Wayland each buffer a new window is drawn into takes its
// shared memory and the copy the Wayland library sends of it, and without either the connection
// fails and the program ends (test_descriptor_limit_wayland.py).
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

    std::array<int, 2> descriptors_{-1, -1};
};
