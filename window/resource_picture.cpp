#include "window/resource_picture.h"

#include <QImage>

// Drawn by resources/draw_pictures.py. Built in as XPM, which QImage reads itself: a PNG is read
// through QImageReader, which at its first use looks through every image format plugin installed.
#include "window/resources/hsplit.xpm"
#include "window/resources/mainicon.xpm"

QPixmap ResourcePicture(TPicture picture)
{
    return QPixmap::fromImage(QImage(picture == TPicture::MainIcon ? mainicon_xpm : hsplit_xpm));
}
