#pragma once

#include <QCursor>
#include <QStringView>

#include <optional>

// The mouse cursor a stored layout names: "crHelp", or the program's own "crHSplit".
std::optional<QCursor> ScreenCursor(QStringView name);
