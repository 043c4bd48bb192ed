#pragma once

#include <QPixmap>
#include <QString>

// One of the program's own pictures, stored as PNG under the resource name given (":/MAINICON").
QPixmap ResourcePicture(const QString& name);
