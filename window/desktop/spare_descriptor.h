#pragma once

// A file descriptor held back while the program runs, and let go for a moment that needs one when
// every other may be taken.
class TSpareDescriptor {
public:
    TSpareDescriptor();
    ~TSpareDescriptor();
    TSpareDescriptor(const TSpareDescriptor&) = delete;
    TSpareDescriptor& operator=(const TSpareDescriptor&) = delete;

    // The spare is free while a Lent lives, and held again after it, when a descriptor is free.
    class Lent {
    public:
        explicit Lent(TSpareDescriptor& spare);
        ~Lent();
        Lent(const Lent&) = delete;
        Lent& operator=(const Lent&) = delete;

    private:
        TSpareDescriptor& spare_;
    };

private:
    void Take();
    void Free();

    int descriptor_ = -1;
};
