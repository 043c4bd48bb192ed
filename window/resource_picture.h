#pragma once

#include <QPixmap>

// The program's own pictures: its icon, "MAINICON", and its horizontal-split cursor, "crHSplit".
enum class TPicture { MainIcon, HSplitCursor };

QPixmap ResourcePicture(TPicture picture);
