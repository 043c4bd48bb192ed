#pragma once

#include <QColor>

class QImage;
class QRect;

// A text as its pixels show it, for measuring its contrast.

// The colour most pixels of area show: the face a text is drawn on.
QColor Face(const QImage& image, const QRect& area);

// The pixel of area that stands out most from face: the text's colour, where a glyph covers a
// whole pixel.
QColor Ink(const QImage& image, const QRect& area, QColor face);

// WCAG's bar for a text of this pixel size: 3:1 for large text (24 pixels, or 18.7 bold), else
// 4.5:1.
double ContrastNeeded(int pixelSize, bool bold);
