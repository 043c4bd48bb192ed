#include "screen_cursors.h"

#include <QPixmap>

std::optional<QCursor> ScreenCursor(QStringView name)
{
    if (name == u"crHelp")
        return QCursor(Qt::WhatsThisCursor);
    if (name == u"crHSplit")
        return QCursor(QPixmap(QStringLiteral(":/crHSplit")), 16, 14);
    return std::nullopt;
}
