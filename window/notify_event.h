#pragma once

#include <functional>

class QAbstractButton;
class QObject;

// A handler of the program's own, given the control whose event it handles.
using TNotifyEvent = std::function<void(QObject* sender)>;

// Calls handler on every click of button. A failure that leaves the handler goes to the
// application's error box.
void SetOnClick(QAbstractButton* button, TNotifyEvent handler);
