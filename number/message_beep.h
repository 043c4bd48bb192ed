#pragma once

#include <functional>

// The system's default beep. The core links no sound library: the window layer installs the
// desktop's bell, and tests install a counter. Until then the beep is silent.
void MessageBeep();

// Makes MessageBeep call beep from now on; returns the beep it replaces.
std::function<void()> SetMessageBeep(std::function<void()> beep);
