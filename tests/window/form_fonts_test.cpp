// The window leaves the application's font to the desktop: once the program sets it, Qt no longer
// follows a change of the desktop's font, and the boxes and menus made later keep the old one.
#include "test_main.h"
#include "window/form1.h"

#include <QLabel>
#include <private/qguiapplication_p.h>
#include <qpa/qwindowsysteminterface.h>

class FormFontsTest : public QObject {
    Q_OBJECT

private slots:
    void a_desktop_font_change_reaches_the_controls_made_after_the_form();
};

void FormFontsTest::a_desktop_font_change_reaches_the_controls_made_after_the_form()
{
    const QFont desktops = QGuiApplication::font();
    TForm1 form;
    form.grab();
    // The desktop's font is fixed offscreen: the change is the application's font standing apart from
    // the desktop's until the desktop tells of its theme.
    QFont before = desktops;
    before.setItalic(!desktops.italic());
    *QGuiApplicationPrivate::app_font = before;
    QWindowSystemInterface::handleThemeChange<QWindowSystemInterface::SynchronousDelivery>();
    const QLabel later;
    QCOMPARE(later.font(), desktops);
}

TAPPLICATION_TEST_MAIN(FormFontsTest)
#include "form_fonts_test.moc"
