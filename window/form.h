#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;

// A handler of the program's own, given the control whose event it handles.
using TNotifyEvent = std::function<void(QObject* sender)>;

// Calls handler on every click of button. A failure that leaves the handler goes to the
// application's error box.
void SetOnClick(QAbstractButton* button, TNotifyEvent handler);

// The platform's form: a window built from a stored description, the class uic makes of a .ui
// file, whose controls the derived form then holds as its own members.
class TForm : public QWidget {
    Q_OBJECT

protected:
    TForm() = default;

    // Builds the controls the description stores on this form, then applies what the description
    // states but Qt Designer has no property for.
    template <class Description>
    void Load(Description& description)
    {
        description.setupUi(this);
        Loaded();
    }

private:
    void Loaded();
};
