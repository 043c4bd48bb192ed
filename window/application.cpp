#include "window/application.h"

#include "number/exceptions.h"
#include "number/message_beep.h"
#include "window/accessibility/accessible_interfaces.h"
#include "window/desktop/desktop.h"
#include "window/error_box.h"
#include "window/resource_picture.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>

#include <exception>
#include <utility>

TApplication::TApplication(char* programName)
    : QApplication(NameOnlyArgumentCount(programName), arguments_),
      title_(TitleOf(applicationFilePath())),
      previousBeep_(SetMessageBeep(DesktopBell()))
{
    // The application name is what the desktop shows for the window in its taskbar.
    setApplicationName(title_);
    // Desktops that go by application id match the window to its menu entry and icon by this.
    setDesktopFileName(QStringLiteral(NUMERI_APP_ID));
    setWindowIcon(QIcon(ResourcePicture(TPicture::MainIcon)));
    InstallAccessibleInterfaces();
    // The error box writes in the application's font. Its face is loaded now, while descriptors are
    // free: with none left, FreeType could not open the face's file, and the box's text would be
    // drawn with no glyphs (test_descriptor_limit.py).
    QFontMetrics(font()).height();
}

TApplication::~TApplication()
{
    SetMessageBeep(previousBeep_);
}

int& TApplication::NameOnlyArgumentCount(char* programName)
{
    arguments_[0] = programName;
    // Started with no arguments at all, there is not even a name to pass on.
    argumentCount_ = programName ? 1 : 0;
    return argumentCount_;
}

QString TApplication::TitleOf(const QString& programPath)
{
    const QString fileName = programPath.mid(programPath.lastIndexOf(u'/') + 1);
    const QString name = fileName.left(fileName.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

int TApplication::Run()
{
    MainForm()->show();
    const int exitCode = exec();
    EndBeforeDisplayTeardown(exitCode);
    return exitCode;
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
        std::rethrow_exception(std::move(failure));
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
    TErrorBox::Show(title_, message, MainForm(), spareDescriptor_);
}

TBusyCursor::TBusyCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The request keeps the loop from running, and on Wayland only the loop sends what Qt queued.
    SendToDesktopNow();
}

TBusyCursor::~TBusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

TApplication* Application()
{
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}

void SetOnClick(QAbstractButton* button, TNotifyEvent handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [button, handler = std::move(handler)] {
        // This is where Qt hands the event to the program. No exception may unwind through Qt's
        // own frames below, so every failure is caught here and shown.
        try {
            handler(button);
        } catch (...) {
            Application()->HandleException(std::current_exception());
        }
    });
}
