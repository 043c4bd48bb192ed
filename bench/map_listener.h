#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

struct _XDisplay; // NOLINT(bugprone-reserved-identifier): Xlib's own name for a Display, kept out of this header

// A connection to an X server that hears every top-level window being mapped, or the frame a window
// manager made for it.
class MapListener {
public:
    explicit MapListener(const std::string& displayName);
    ~MapListener();
    MapListener(const MapListener&) = delete;
    MapListener& operator=(const MapListener&) = delete;

    // Waits until process maps a top-level window and returns when that was heard; throws when the
    // process ends first or nothing is mapped within the timeout.
    std::chrono::steady_clock::time_point WaitForWindowOf(pid_t process, std::chrono::seconds timeout);

private:
    // Whether window is one of process's, or a frame that holds one.
    bool Shows(unsigned long window, pid_t process);
    pid_t OwnerOf(unsigned long window);

    _XDisplay* display_;
    unsigned long processIdAtom_;
};
