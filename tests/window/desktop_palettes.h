#pragma once

#include <QPalette>

// Palettes of desktop themes people use, as the desktop hands them to Qt, for the window's tests.

// Dark grey faces and fields with light text, as GTK's Adwaita dark theme gives them.
QPalette DarkPalette();

// Dark as DarkPalette, with the lighter faces GTK's dark theme gives a window while another one is
// active.
QPalette DarkPaletteWithBackdrop();

// Mid-grey buttons with white captions. Black reads on their face, #5c5c5c, at 3.1:1, and at about
// 4:1 on the lighter shade the style draws it in: enough for large text only.
QPalette MidGreyButtonsPalette();

// White on black everywhere, as an inverted high-contrast theme gives it.
QPalette InvertedHighContrastPalette();
