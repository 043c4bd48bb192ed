#include "notify_event.h"

#include "application.h"

#include <QAbstractButton>

#include <exception>
#include <utility>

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
