#include "window/application_font_stand_in.h"

#include <QGuiApplication>
#include <private/qguiapplication_p.h>

// QGuiApplication::font() makes the application's font from the desktop's, if it is not made yet.
TApplicationFontStandIn::TApplicationFontStandIn() : applications_(QGuiApplication::font())
{
}

TApplicationFontStandIn::~TApplicationFontStandIn()
{
    *QGuiApplicationPrivate::app_font = applications_;
}

void TApplicationFontStandIn::Set(const QFont& font)
{
    *QGuiApplicationPrivate::app_font = font;
}
