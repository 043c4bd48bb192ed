#pragma once

#include <QWidget>

#include <functional>
#include <optional>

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

public:
    // Shown for the first time, a form with a stored outer size takes that size with the frame
    // the desktop draws around it, as far as its controls leave room.
    void setVisible(bool visible) override;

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
    void FitInto(QSize outer, const QMargins& frame);

    // Until the form is shown: the place and size it was stored with, its frame included.
    std::optional<QRect> outerGeometry_;
};
