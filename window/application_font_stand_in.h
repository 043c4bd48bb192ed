#pragma once

#include <QFont>

// For as long as it lives, the application's font is the one it is given, and the application's
// own is back after. Qt's line edit lays its empty text out as it is made, in the application's
// font, before it takes its own: a field made while its form's font stands in loads no face that
// nothing draws with. QGuiApplication::setFont would do as much, but marks the font as the
// program's for good, and Qt then no longer follows a change of the desktop's font.
class TApplicationFontStandIn {
public:
    TApplicationFontStandIn();
    ~TApplicationFontStandIn();
    TApplicationFontStandIn(const TApplicationFontStandIn&) = delete;
    TApplicationFontStandIn& operator=(const TApplicationFontStandIn&) = delete;

    void Set(const QFont& font);

private:
    QFont applications_;
};
