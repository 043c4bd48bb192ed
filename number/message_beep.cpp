/*
 * Keeps one program-wide beep that SetMessageBeep swaps and MessageBeep calls after testing it,
 * since calling an empty std::function throws.
 */
#include "message_beep.h"

#include <utility>

namespace {

std::function<void()>& InstalledBeep()
{
    static std::function<void()> beep;
    return beep;
}

} // namespace

void MessageBeep()
{
    if (const auto& beep = InstalledBeep())
        beep();
}

std::function<void()> SetMessageBeep(std::function<void()> beep)
{
    return std::exchange(InstalledBeep(), std::move(beep));
}
