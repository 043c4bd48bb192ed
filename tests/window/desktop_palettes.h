#pragma once

#include <QPalette>

// Palettes of desktop themes people use, as the desktop hands them to Qt, for the window's tests.

// Dark grey faces and fields with light text, as GTK's Adwaita dark theme gives them.
QPalette DarkPalette();

// White on black everywhere, as an inverted high-contrast theme gives it.
QPalette InvertedHighContrastPalette();
