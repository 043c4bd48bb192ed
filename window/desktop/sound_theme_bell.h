#pragma once

#include <functional>

// The bell on Wayland, where Qt rings none: the sound theme's bell event played through the
// session's sound server, as the user's sound settings allow, as desktop programs ring it there.
std::function<void()> SoundThemeBell();
