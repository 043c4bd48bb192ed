#include "window/accessibility/spoken_notice.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QWidget>

namespace {

// The notice as assistive tools see it: a notification named by its text, within its window.
class AccessibleNotice final : public QAccessibleObject {
public:
    explicit AccessibleNotice(TSpokenNotice* notice) : QAccessibleObject(notice) {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Window()); }
    QWindow* window() const override { return Window()->windowHandle(); }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? static_cast<TSpokenNotice*>(object())->Text() : QString();
    }

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    QWidget* Window() const { return static_cast<QWidget*>(object()->parent()); }
};

} // namespace

QAccessibleInterface* AccessibleSpokenNotice(const QString& className, QObject* object)
{
    if (className != QLatin1String(TSpokenNotice::staticMetaObject.className()))
        return nullptr;
    return new AccessibleNotice(static_cast<TSpokenNotice*>(object));
}

TSpokenNotice::TSpokenNotice(QWidget* window) : QObject(window)
{
}

void TSpokenNotice::Speak(const QString& text)
{
    text_ = text;
    // A screen reader speaks a notification as it is shown, whatever has the focus.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
