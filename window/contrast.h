#pragma once

#include <QColor>

// Contrast as WCAG measures it, from 1:1 (the same luminance) to 21:1 (black on white).
double ContrastRatio(QColor one, QColor other);
