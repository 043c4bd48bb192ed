#include "window/application.h"

#include "number/exceptions.h"
#include "number/message_beep.h"
#include "window/desktop_bell.h"

#include <QIcon>
#include <QMessageBox>
#include <QPointer>

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      title_(TitleOf(applicationFilePath())),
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
    QMessageBox box(QMessageBox::Critical, title_, message + u'.', QMessageBox::Ok, MainForm());
    // A typed file name or position is shown as typed, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Not every desktop hands the activation back when a box closes, and without a window
    // manager nothing does.
    if (wasActive)
        wasActive->activateWindow();
}

TApplication* Application()
{
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}
