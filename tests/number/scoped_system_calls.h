#pragma once

#include "system_calls.h"

#include <utility>

// Puts calls in place of the number file's system calls for one test, and the old ones back after.
class TScopedSystemCalls {
public:
    explicit TScopedSystemCalls(TSystemCalls calls) : previous_(SetSystemCalls(std::move(calls))) {}
    ~TScopedSystemCalls() { SetSystemCalls(std::move(previous_)); }
    TScopedSystemCalls(const TScopedSystemCalls&) = delete;
    TScopedSystemCalls& operator=(const TScopedSystemCalls&) = delete;

private:
    TSystemCalls previous_;
};
