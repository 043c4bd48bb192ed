#include "window/resource_picture.h"

#include <QImageReader>

QPixmap ResourcePicture(const QString& name)
{
    // The resource names carry no suffix, so the format is named. Left to detect it as well, the
    // reader would load every image plugin (gif, ico, jpeg and its library) at every start to ask
    // each first; PNG is read by Qt itself, without any of them.
    QImageReader reader(name, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
