#pragma once

#include "window/form.h"
#include "window/spare_descriptor.h"

#include <QApplication>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;

// The platform's application: its title and icon, the forms it owns, the message loop, and the
// error box for a failure that leaves one of the program's event handlers.
class TApplication : public QApplication {
    Q_OBJECT

public:
    // The program takes no command line, so Qt is given the program's name alone: none of Qt's own
    // options (-geometry, -reverse, -style, -platform...) can change anything. Its environment
    // variables still act.
    explicit TApplication(char* programName);
    ~TApplication() override;

    // The title a program file gives: its name after the last "/", cut at its first ".", with
    // every character after the first in lower case ("/opt/NUMERI.EXE" gives "Numeri").
    static QString TitleOf(const QString& programPath);

    // From the program file's name; it heads every error box.
    QString Title() const { return title_; }

    // Creates a form owned by the application. The first form created is the main window.
    template <class Form>
    void CreateForm(Form*& reference)
    {
        forms_.push_back(std::make_unique<Form>());
        reference = static_cast<Form*>(forms_.back().get());
    }

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main window and runs the loop until Terminate or the main window is closed, and
    // gives the loop's exit code; on Wayland the process ends there, with that code.
    int Run();

    // Ends the loop with exit code 0.
    void Terminate();

    // Shows failure in the error box, unless it is an EAbort, and returns to the loop.
    void HandleException(std::exception_ptr failure);

private:
    // Puts the program's name alone in arguments_ and gives their count. Qt keeps the count and the
    // vector it is given for as long as the application lives.
    static int& NameOnlyArgumentCount(char* programName);
    static inline int argumentCount_ = 0;
    static inline char* arguments_[2] = {};

    // The error box (error_box.h) with message under the application's title, over the main window.
    void ShowException(const QString& message);

    QString title_;
    std::function<void()> previousBeep_;
    std::vector<std::unique_ptr<TForm>> forms_;
    // Let go for each error box, for what the box opens as it comes up with every other descriptor taken
    // (test_error_box.py).
    TSpareDescriptor spareDescriptor_;
};

// The busy cursor over every window of the application while it lives, for a request that keeps
// the loop from running. On X11 it reaches the screen at once all the same: Qt's X plugin sends a
// cursor change as it is made; on Wayland the cursor is sent on at once too (SendToDesktopNow).
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// The running application.
TApplication* Application();

// A handler of the program's own, given the control whose event it handles.
using TNotifyEvent = std::function<void(QObject* sender)>;

// Calls handler on every click of button. A failure that leaves the handler goes to the
// application's error box.
void SetOnClick(QAbstractButton* button, TNotifyEvent handler);
