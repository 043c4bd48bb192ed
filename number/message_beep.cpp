#include "message_beep.h"

#include <utility>

namespace {

std::function<void()>& installedBeep()
{
    static std::function<void()> beep;
    return beep;
}

} // namespace

void MessageBeep()
{
    if (const auto& beep = installedBeep())
        beep();
}

std::function<void()> SetMessageBeep(std::function<void()> beep)
{
    return std::exchange(installedBeep(), std::move(beep));
}
