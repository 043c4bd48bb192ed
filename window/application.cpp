#include "window/application.h"

#include "number/exceptions.h"
#include "number/message_beep.h"
#include "window/desktop_bell.h"
#include "window/dialog_title_bar.h"
#include "window/error_box.h"
#include "window/library_function.h"
#include "window/resource_picture.h"

#include <QByteArrayList>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>

#include <wayland-client.h>
#include <xcb/xcb.h>

namespace {

bool XServerReachable()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

bool WaylandReachable()
{
    // A connection the compositor handed over can be taken only once, and it is Qt's to take.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return true;
    // Loaded only where a compositor is to be asked: linked, the client library and libffi would
    // load at every start, on X11 too. Without the library Qt's Wayland plugin cannot run either.
    QLibrary client(QStringLiteral("wayland-client"), 0);
    const auto connect = Resolve<decltype(wl_display_connect)>(client, "wl_display_connect");
    const auto disconnect = Resolve<decltype(wl_display_disconnect)>(client, "wl_display_disconnect");
    if (!connect || !disconnect)
        return false;
    wl_display* display = connect(nullptr);
    if (!display)
        return false;
    disconnect(display);
    return true;
}

// Whether the platform plugin of that name finds what it opens windows on.
bool PlatformReachable(const QByteArray& name)
{
    if (name == "xcb")
        return XServerReachable();
    if (name.startsWith("wayland"))
        return WaylandReachable();
    // offscreen, vnc, eglfs and the like open no display of anyone else's.
    return true;
}

} // namespace

TApplication::TApplication(char* programName)
    : QApplication(ProgramNameOnly(programName), arguments_),
      title_(TitleOf(applicationFilePath())),
      previousBeep_(SetMessageBeep(DesktopBell()))
{
    // The application name is what the desktop shows for the window in its taskbar.
    setApplicationName(title_);
    // Desktops that go by application id match the window to its menu entry and icon by this.
    setDesktopFileName(QStringLiteral(NUMERI_APP_ID));
    setWindowIcon(QIcon(ResourcePicture(QStringLiteral(":/MAINICON"))));
}

TApplication::~TApplication()
{
    SetMessageBeep(previousBeep_);
}

int& TApplication::ProgramNameOnly(char* programName)
{
    arguments_[0] = programName;
    // Started with no arguments at all, there is not even a name to pass on.
    argumentCount_ = programName ? 1 : 0;
    return argumentCount_;
}

bool TApplication::DisplayReachable()
{
    const QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty()) {
        // As Qt chooses by itself: Wayland where the session names it, then X.
        const bool waylandSession =
            qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
        return (waylandSession && WaylandReachable()) || XServerReachable();
    }
    // The platforms the user named, tried in turn as Qt tries them; each may carry options after ":".
    for (const QByteArray& platform : platforms.split(';')) {
        const QByteArray name = platform.split(':').front();
        if (!name.isEmpty() && PlatformReachable(name))
            return true;
    }
    return false;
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
    const QPointer<QWidget> wasActive = activeWindow();
    TErrorBox box(QMessageBox::Critical, title_, message + u'.', QMessageBox::Ok, MainForm());
    // Only once the box is made: what it opens then (the icon theme's cache) it keeps open.
    const TSpareDescriptor::Lent descriptor(spareDescriptor_);
    // A typed file name or position is shown as typed, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    FrameAsDialog(box);
    box.exec();
    // Not every desktop hands the activation back when a box closes, and without a window
    // manager nothing does.
    if (wasActive)
        wasActive->activateWindow();
}

TBusyCursor::TBusyCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

TApplication* Application()
{
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}
