#include "application_title.h"

QString ApplicationTitle(const QString& programPath)
{
    const QString fileName = programPath.mid(programPath.lastIndexOf(u'/') + 1);
    const QString name = fileName.left(fileName.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}
