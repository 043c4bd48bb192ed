#include "drawn_text.h"

#include "window/contrast.h"

#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>

QColor Face(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000U];
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    return most == counts.cend() ? QColor() : QColor::fromRgb(most.key());
}

QColor Ink(const QImage& image, const QRect& area, QColor face)
{
    QColor ink = face;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (const QColor pixel = image.pixelColor(x, y); ContrastRatio(pixel, face) > ContrastRatio(ink, face))
                ink = pixel;
    return ink;
}

double ContrastNeeded(int pixelSize, bool bold)
{
    const bool large = pixelSize >= 24 || (bold && pixelSize * 3 >= 56);
    return large ? 3.0 : 4.5;
}
