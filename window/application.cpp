#include "application.h"

#include "application_title.h"
#include "desktop_bell.h"
#include "error_box.h"
#include "number/exceptions.h"
#include "number/message_beep.h"

#include <QIcon>

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      title_(ApplicationTitle(applicationFilePath())),
      previousBeep_(SetMessageBeep(DesktopBell()))
{
    // The application name is what the desktop shows for the window in its taskbar.
    setApplicationName(title_);
    // Desktops that go by application id match the window to its menu entry and icon by this.
    setDesktopFileName(QStringLiteral(NUMERI_APP_ID));
    setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));
}

TApplication::~TApplication()
{
    SetMessageBeep(previousBeep_);
}

int TApplication::Run()
{
    MainForm()->show();
    return exec();
}

void TApplication::Terminate()
{
    exit(0);
}

void TApplication::HandleException(std::exception_ptr failure)
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    try {
        std::rethrow_exception(failure);
    } catch (const EAbort&) {
        // Silent by design.
    } catch (const Exception& exception) {
        // Message() is whole even where a pasted position text holds a NUL; what() stops there.
        ShowException(QString::fromStdString(exception.Message()));
    } catch (const std::exception& exception) {
        ShowException(QString::fromStdString(exception.what()));
    } catch (...) {
        ShowException(QStringLiteral("Unexpected failure"));
    }
}

void TApplication::ShowException(const QString& message)
{
    ShowErrorBox(MainForm(), title_, message + u'.');
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

TApplication* Application()
{
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}
