#pragma once

#include "number/system_calls.h"

#include <utility>

// Puts calls in place of the number file's system calls for one test, and the old ones back after.
class ScopedSystemCalls {
public:
    explicit ScopedSystemCalls(TSystemCalls calls) : previous_(SetSystemCalls(std::move(calls))) {}
    ~ScopedSystemCalls() { SetSystemCalls(std::move(previous_)); }
    ScopedSystemCalls(const ScopedSystemCalls&) = delete;
    ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

private:
    TSystemCalls previous_;
};
