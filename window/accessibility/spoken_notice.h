#pragma once

#include <QObject>
#include <QString>

class QAccessibleInterface;

// A notice for screen readers, which speak it wherever the focus is: an accessible object of the
// notification role in a window, shown each time it is given a text. It is no widget, so it draws
// nothing and takes no place, no focus and no turn in the tab order.
class TSpokenNotice : public QObject {
    Q_OBJECT

public:
    explicit TSpokenNotice(QWidget* window);

    void Speak(const QString& text);

    QString Text() const { return text_; }

private:
    QString text_;
};

// The notice as screen readers read it. A factory for QAccessible::installFactory.
QAccessibleInterface* AccessibleSpokenNotice(const QString& className, QObject* object);
