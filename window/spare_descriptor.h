#pragma once

// A file descriptor held back while the program runs, and let go for a moment that needs one when
// every other may be taken.
class TSpareDescriptor {
public:
    TSpareDescriptor();
    ~TSpareDescriptor();
    TSpareDescriptor(const TSpareDescriptor&) = delete;
    TSpareDescriptor& operator=(const TSpareDescriptor&) = delete;

    // The spare is free while a ScopedRelease lives, and held again after it, when a descriptor is
    // free.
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

    int descriptor_ = -1;
};
