#pragma once

#include <QString>

// The title the application takes from its program file: the file name after the last "/", cut at
// its first ".", with every character after the first in lower case ("/opt/NUMERI.EXE" gives
// "Numeri").
QString ApplicationTitle(const QString& programPath);
